/*
 * Turns what the program knows of one unit into text. It gives bilingual reasons for a matrix
 * switch that did not happen or is not known, and the face a grid draws: text, mark, tooltip
 * reason and power/freeze flag. It also gives the short state names and English reasons written to
 * the journal. unitFace calls knowledgeReasonText; the other functions stand alone.
 */
#include "wall/unitknowledge.h"

#include "wall/wallgrid.h"

namespace qv::wall {

QString knowledgeReasonText(KnowledgeReason reason, int scene, bool en)
{
    // Only SceneRecalled uses the scene number. The return after the switch covers values outside
    // the enum.
    switch (reason) {
    case KnowledgeReason::None: return {};
    case KnowledgeReason::NetworkLink:
        return en ? QStringLiteral("Matrix not switched: the network link has no matrix control port")
                  : QStringLiteral("矩阵未切换：网络连接不经过矩阵控制端口");
    case KnowledgeReason::VideoPortShut:
        return en ? QStringLiteral("Matrix not switched: the video matrix control port is not open")
                  : QStringLiteral("矩阵未切换：视频矩阵控制端口未打开");
    case KnowledgeReason::RgbDviPortShut:
        return en ? QStringLiteral("Matrix not switched: the VGA matrix control port is not open")
                  : QStringLiteral("矩阵未切换：RGB/DVI矩阵控制端口未打开");
    case KnowledgeReason::LinkageOff:
        return en ? QStringLiteral("Matrix not switched: matrix linkage is off in the communication settings")
                  : QStringLiteral("矩阵未切换：通讯设置中的矩阵联动未选中");
    case KnowledgeReason::Stopped:
        return en ? QStringLiteral("Matrix not switched: sending stopped before this unit's matrix command")
                  : QStringLiteral("矩阵未切换：发送在本单元的矩阵命令之前停止");
    case KnowledgeReason::CommandError:
        return en ? QStringLiteral("Matrix not switched: the action ended at an error before this unit's matrix command")
                  : QStringLiteral("矩阵未切换：操作在本单元的矩阵命令之前出错结束");
    case KnowledgeReason::Pending:
        return en ? QStringLiteral("Matrix input not known yet: its command has not gone out")
                  : QStringLiteral("矩阵输入未知：矩阵命令尚未发出");
    // The scene fills %1: scene 4 gives "Sources are those scene 4 holds; …".
    case KnowledgeReason::SceneRecalled:
        return en ? QStringLiteral("Sources are those scene %1 holds; the program does not know them").arg(scene)
                  : QStringLiteral("信号源为预案 %1 所存的信号源，本程序无从得知").arg(scene);
    }
    return {};
}

UnitFace unitFace(const UnitKnowledge& u, bool en)
{
    UnitFace f;
    // The face text is chosen in order. A scene with a later browse input shows the input, a bare
    // scene shows the scene, and a switched input shows source and channel. Otherwise the cell
    // text shows, or else the bare source. Scene 2 with input 5 gives "Input 5"; scene 2 alone
    // gives "Scene 2".
    if (u.scene > 0 && u.matrixInput > 0) {
        f.text = (en ? QStringLiteral("Input %1") : QStringLiteral("输入 %1")).arg(u.matrixInput);
    } else if (u.scene > 0) {
        f.text = (en ? QStringLiteral("Scene %1") : QStringLiteral("预案 %1")).arg(u.scene);
    } else if (u.matrix == MatrixState::Switched && u.matrixInput > 0) {
        // A switched unit with input 5 and no recorded source reads "Input 5"/"输入 5"; with source
        // "RGB" it reads "RGB 5".
        const QString source = u.source.isEmpty() ? (en ? QStringLiteral("Input") : QStringLiteral("输入")) : u.source;
        f.text = source + u' ' + QString::number(u.matrixInput);
    } else if (u.matrix == MatrixState::Switched || u.source.isEmpty() || u.loopThrough) {
        // A loop-through's text shows nothing, whatever became of its switch.
        f.text = shownCellText(u.text);
    } else {
        // Reached only by a unit that is not switched, has a source and is not in loop-through. It
        // shows the source with no channel, e.g. "VIDEO".
        f.text = u.source;
    }
    // The mark follows the matrix state alone, whatever text branch was taken. None and Switched
    // give no mark.
    if (u.matrix == MatrixState::NotSwitched)
        f.mark = QStringLiteral("!");
    else if (u.matrix == MatrixState::Unknown)
        f.mark = QStringLiteral("?");
    // A reason is filled only under a mark, so a stale reason on a Switched or None unit never
    // reaches the tooltip.
    if (!f.mark.isEmpty())
        f.reason = knowledgeReasonText(u.reason, u.scene, en);
    // Replaces any reason set just above: a scene with a later input always gets this explanation,
    // naming both numbers.
    if (u.scene > 0 && u.matrixInput > 0)
        f.reason = en ? QStringLiteral("Matrix output switched to input %1; whether the unit shows it depends on the signal "
                                       "type scene %2 gave it, which the program does not know")
                            .arg(u.matrixInput)
                            .arg(u.scene)
                      : QStringLiteral("矩阵输出已切换到输入 %1；单元是否显示它取决于预案 %2 所设的信号类型，本程序无从得知")
                            .arg(u.matrixInput)
                            .arg(u.scene);
    // Power-off outranks a freeze; only one flag is shown.
    if (u.poweredOff)
        f.flag = en ? QStringLiteral("off") : QStringLiteral("关");
    else if (u.frozen)
        f.flag = en ? QStringLiteral("still") : QStringLiteral("静止");
    return f;
}

QString matrixStateName(MatrixState state)
{
    switch (state) {
    case MatrixState::None: return QStringLiteral("none");
    case MatrixState::Switched: return QStringLiteral("switched");
    case MatrixState::NotSwitched: return QStringLiteral("not-switched");
    case MatrixState::Unknown: return QStringLiteral("unknown");
    }
    // Fallback for values outside the enum.
    return QStringLiteral("none");
}

QString powerName(const UnitKnowledge& unit)
{
    // With no power command sent, the name is "unknown" even though poweredOff is false.
    if (!unit.powerKnown)
        return QStringLiteral("unknown");
    return unit.poweredOff ? QStringLiteral("off") : QStringLiteral("on");
}

QString journalReason(KnowledgeReason reason)
{
    switch (reason) {
    case KnowledgeReason::NetworkLink: return QStringLiteral("network link has no matrix control port");
    case KnowledgeReason::VideoPortShut: return QStringLiteral("video matrix control port not open");
    case KnowledgeReason::RgbDviPortShut: return QStringLiteral("RGB/DVI matrix control port not open");
    case KnowledgeReason::LinkageOff: return QStringLiteral("matrix linkage off in the communication settings");
    case KnowledgeReason::Stopped: return QStringLiteral("stopped before its commands");
    case KnowledgeReason::CommandError: return QStringLiteral("the action's own error");
    // These three have no journal text and yield an empty string.
    case KnowledgeReason::Pending:
    case KnowledgeReason::SceneRecalled:
    case KnowledgeReason::None: break;
    }
    return {};
}

}  // namespace qv::wall
