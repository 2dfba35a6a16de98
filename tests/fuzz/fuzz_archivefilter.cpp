// Fuzzing the archive library's filter and order texts (FiltraTbl) on the maker's and the
// user's archives of the sample catalogue: any pair of texts is refused (no record left) or
// selects records that read whole. The library's C interface never lets an exception out.
#include "fuzzinput.h"

#include "platform/archive/lxarchive.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> g_open;   // archive, type

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The user's archives are made in a folder of this run.
    static QTemporaryDir userDir;
    setenv("LX_ARCHIVE_DIR", userDir.path().toLocal8Bit().constData(), 1);
    if (ARCHIVIOInit() != 0)
        std::abort();
    for (int archive = 0; archive < 64; ++archive) {
        if (!ARCHIVIONomeFile(archive))
            continue;
        for (int type = 0; type <= 1; ++type)
            if (ApriArchivio(archive, type) == 0)
                g_open.emplace_back(archive, type);
    }
    if (g_open.empty()) {
        std::fprintf(stderr, "no archive of the catalogue opens: %s\n", ARCHIVIOUltimoErrore());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Input in(data, size);
    const auto [archive, type] = g_open[in.byte() % g_open.size()];
    const int table = in.byte() % 4;   // groups, items, types (one archive only), and none
    const QByteArray filter = in.bytes();
    const QByteArray order = in.bytes();

    if (FiltraTbl(archive, table, type, filter.constData(), order.constData()) != 0) {
        // Refused: nothing of an earlier filter may be read.
        LxArcRecord record;
        if ((MuoviRec(archive, table, type, -10000) == 0 || LeggoRec(archive, table, type, 0, &record) == 0)) {
            std::fprintf(stderr, "a refused filter left records: %s | %s\n", filter.constData(), order.constData());
            std::abort();
        }
        return 0;
    }
    if (MuoviRec(archive, table, type, -10000) != 0)
        return 0;
    for (int n = 0; n < 50; ++n) {
        LxArcRecord record;
        if (LeggoRec(archive, table, type, n % 2 == 0 ? 0 : -1, &record) != 0) {
            std::fprintf(stderr, "the current record cannot be read: %s\n", ARCHIVIOUltimoErrore());
            std::abort();
        }
        if (record.count < 0 || record.count > LXARC_MAX_FIELDS)
            std::abort();
        volatile unsigned sum = 0;
        for (int f = 0; f < record.count; ++f) {
            const LxArcValue &v = record.values[f];
            if (v.kind == LXARC_TEXT)
                for (int i = 0; i < v.length; ++i)
                    sum = sum + static_cast<unsigned char>(v.text[i]);
        }
        if (MuoviRec(archive, table, type, 1) != 0)
            break;
    }
    return 0;
}
