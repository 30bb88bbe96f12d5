/*
 * Collects every command into one table, built on the first call and returned by reference
 * afterwards.
 */
#include "cli.h"
#include "commands.h"

namespace qv::cli {

const std::vector<Command>& commands()
{
    // A function-local static, so each factory runs once; the table keeps the order written here.
    static const std::vector<Command> table{
        settingsCommand(),
        frameCommand(),
        rawCommand(),
        demoCommand(),
        matrixSwitchCommand(),
        matrixBatchCommand(),
        protocolsCommand(),
        presetCommand(),
        subtitleCommand(),
        subtitleSyncCommand(),
        executeCommand(),
        sceneCommand(),
        cycleCommand(),
        browseCommand(),
        portsCommand(),
        sendCommand(),
        softIdCommand(),
        upgradeCommand(),
        colourTableCommand(),
        unitSettingCommand(),
        controlCommand(),
        journalCommand(),
    };
    return table;
}

}  // namespace qv::cli
