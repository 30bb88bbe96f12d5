#pragma once

#include "cli.h"

// One function per command, each in a file of its own.
namespace qv::cli {
Command settingsCommand();
Command frameCommand();
Command rawCommand();
Command demoCommand();
Command matrixSwitchCommand();
Command matrixBatchCommand();
Command protocolsCommand();
Command presetCommand();
Command subtitleCommand();
Command subtitleSyncCommand();
Command executeCommand();
Command portsCommand();
Command sendCommand();
Command sceneCommand();
Command cycleCommand();
Command browseCommand();
Command softIdCommand();
Command upgradeCommand();
Command colourTableCommand();
Command unitSettingCommand();
Command controlCommand();
Command journalCommand();
}  // namespace qv::cli
