#pragma once

#include "matrix/family.h"
#include "plan/plan.h"

#include <QString>

namespace qv {
class ConfigStore;
}

namespace qv::matrix {

// The values of the matrix configuration as the operator typed them. IDs,
// start ports and times stay text: each protocol decides whether it sends
// the text or a number, and a number is converted at the moment of use.
struct MatrixSettings {
    // Protocol list positions (-1 = nothing picked) and the text each list
    // box shows; rows matched by text look at the latter.
    int position[6] = {-1, 0, 0, 0, 0, -1};  // indexed by Family
    QString text[6];

    QString outStart = QStringLiteral("1");  // mux_out0
    QString inStart = QStringLiteral("1");   // mux_in0
    QString videoId = QStringLiteral("00");
    QString vgaId = QStringLiteral("01");
    QString customerId = QStringLiteral("01");  // use_id
    QString dviId = QStringLiteral("01");
    QString hdmiId = QStringLiteral("01");
    QString temporary = QStringLiteral("01");       // 临时
    QString responseTime = QStringLiteral("5");     // mux_delay1, ms
    QString intervalTime = QStringLiteral("20");    // mux_delay2, ms
    int sendOrder = 0;                              // 0 screen first, 1 matrix first

    MatrixSettings();  // the defaults of a missing cfg.ini

    int pos(Family f) const { return position[int(f)]; }
    const QString& listText(Family f) const { return text[int(f)]; }
    // Picks a list position the way a list box does: out of range picks nothing.
    void pick(Family f, int listPosition);

    static MatrixSettings load(const ConfigStore& config);
    // Writes the keys in the order of the configuration table (the SDI list is never stored).
    void save(ConfigStore& config) const;

    // Sets one `setting` key by name (videomux, vgamux, dvimux, HDMImux,
    // mux_out0, mux_in0, video_id, use_id, vga_id, dvi_id, HDMI_id, 临时,
    // mux_delay1, mux_delay2, comm_send_cfg). False for another name or a
    // position that is not a number.
    bool setKey(const QString& key, const QString& value);
};

// The two times as the interfaces name them when one is not a number.
FieldName responseTimeField();
FieldName intervalTimeField();

}  // namespace qv::matrix
