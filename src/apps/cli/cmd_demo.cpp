/*
 * Prints a guided tour: a fixed introduction, then five example plans built with the same senders
 * the other commands use, then a suggested command line. Each example is shown by show with a
 * title, an explanation and the plan's lines. Four examples use a default-constructed link and one
 * uses a network link.
 */
#include "commands.h"

#include "link/senders.h"

namespace qv::cli {

namespace {

// Plan lines are indented four spaces under the title and explanation, and a blank line separates
// the examples.
void show(Context& ctx, const QString& title, const QString& explanation, const Plan& plan)
{
    ctx.out << "== " << title << '\n' << explanation << '\n';
    for (const QString& line : plan.toLines())
        ctx.out << "    " << line << '\n';
    ctx.out << '\n';
}

int runDemo(Context& ctx, const QStringList& args)
{
    // Any argument at all is a usage error.
    if (!args.isEmpty())
        return usageError(ctx, "demo", QStringLiteral("demo takes no arguments"));
    ctx.out << "Quorvane turns every operator action into a plan: the bytes it writes, the pauses\n"
               "the units need between frames, and the lines it adds to the command log.\n"
               "These are the plans of a few everyday actions on a 3 x 3 wall.\n\n";

    WallLink serial;
    {
        Plan p;
        sendSixBytes(p, serial, unitFrame(kWholeWall, cmd::Power, 1));
        show(ctx, QStringLiteral("Power the whole wall on"),
             QStringLiteral("Every unit answers to the range 0x11..0xFF; each frame is followed by 20 ms."), p);
    }
    {
        Plan p;
        Addressing a;
        // Selection{1, 1, 3, 2} runs from column 1, row 1 to column 3, row 2, the block the title
        // names.
        a.selection = Selection{1, 1, 3, 2};
        a.overrideFlag = true;
        sendToSelection(p, serial, a, cmd::SwitchSource, 2);
        show(ctx, QStringLiteral("Switch columns 1-3 of rows 1-2 to RGB"),
             QStringLiteral("A unit's address is column x 16 + row: the block runs from 0x11 to 0x32.\n"
                            "Command 0x20 carries the signal code (RGB is 2)."),
             p);
    }
    {
        Plan p;
        Addressing a;
        a.selection = Selection{2, 2, 2, 2};
        // Clearing backEnd gives front-end addressing, the same switch the frame command's
        // --front-end sets.
        a.backEnd = false;
        sendToSelection(p, serial, a, cmd::Brightness, 1);
        show(ctx, QStringLiteral("A picture step with front-end addressing"),
             QStringLiteral("While the image window's front end is chosen, frames go to 0xEE..0xFF."), p);
    }
    {
        Plan p;
        // This is the only example on a network link; the others use the default-constructed link
        // above.
        WallLink net{LinkMode::Network, true, true};
        sendSixBytes(p, net, unitFrame(kWholeWall, cmd::SceneRecall, 3));
        show(ctx, QStringLiteral("Recall scene 3 over the network link, logged in as super administrator"),
             QStringLiteral("A network message is followed by 100 ms, then the frame's 20 ms;\n"
                            "the super administrator sees every frame in the command log."),
             p);
    }
    {
        Plan p;
        sendSixBytes(p, serial, softAddressFrame(18, 52, 2, 3));
        show(ctx, QStringLiteral("Give the unit with identification code 18/52 the soft address row 2, column 3"),
             QStringLiteral("The identification-code frame carries both codes and their complements."), p);
    }
    ctx.out << "Try: quorvane-cli frame --select 1,1:2,3 --super-admin 0x20 2\n";
    ctx.out.flush();
    return kExitOk;
}

}  // namespace

Command demoCommand()
{
    return {"demo", "", "a short guided tour of the plans the program builds", runDemo};
}

}  // namespace qv::cli
