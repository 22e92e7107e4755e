// The inputs the readers' fuzzers found (tests/data/fuzz/<reader>/), run through the same
// entries as the fuzz harnesses (fuzz/fuzz_entries.h): each is read or refused with words,
// and whatever is read is in range. A fault would stop this test as it stopped the fuzzer.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz/fuzz_entries.h"

namespace {

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

TEST(FuzzRegressions, EveryInputFoundIsReadOrRefused) {
    const QString root = QStringLiteral(MINTOR_TEST_DATA_DIR "/fuzz/");
    int inputs = 0;
    for (const char* reader : {"ofx", "qif", "csv", "amount"}) {
        const QDir dir(root + QLatin1String(reader));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            SCOPED_TRACE(std::string(reader) + "/" + name.toStdString());
            const QByteArray b = bytes_of(dir.filePath(name));
            if (qstrcmp(reader, "ofx") == 0) mintor_fuzz::ofx(b);
            else if (qstrcmp(reader, "qif") == 0) mintor_fuzz::qif(b);
            else if (qstrcmp(reader, "csv") == 0) mintor_fuzz::csv(b);
            else mintor_fuzz::amount_and_date(b);
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "the regression inputs are in " << root.toStdString();
}

}  // namespace
