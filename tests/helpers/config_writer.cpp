// Saves every map key with one generation number, over and over, until killed;
// prints each generation once it is on disk.
#include "config/configstore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    qv::ConfigStore store(QString::fromLocal8Bit(argv[1]));
    for (int generation = QString::fromLocal8Bit(argv[2]).toInt() + 1;; ++generation) {
        {
            qv::ConfigStore::Batch batch(store);
            for (qv::MapId map : qv::kMapIds) {
                for (int k = 1; k <= qv::kMapEntries; ++k)
                    store.set(qv::mapEntryKey(map, k), generation);
            }
        }
        std::printf("%d\n", generation);
        std::fflush(stdout);
    }
}
