// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// makePasswordByBatch() reads the kernel source's blocks directly. Here the
// kernel's bytes are scripted, so that path can be held against
// makePassword(), which draws value by value through random(), fed the very
// same values.

#include "gen/generationerror.h"
#include "gen/passwordgenerator.h"
#include "gen/randomsource.h"
#include "gen/systemrandomsource.h"

#include <QTest>

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

using quillmark::PasswordOptions;

Q_DECLARE_METATYPE(PasswordOptions)

namespace {

// While armed, getrandom() hands out these bytes, in pieces of at most
// pieceLimit so that short reads occur too, and fails once they run out.
struct ScriptedKernel
{
    bool armed = false;
    std::vector<std::byte> bytes;
    std::size_t served = 0;
    std::size_t pieceLimit = 1500;
} kernel;

class Armed
{
public:
    Armed() { kernel.armed = true; }
    ~Armed() { kernel.armed = false; }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

// The values the script's bytes stand for, for the reference path: each
// little-endian pair without its top bit.
class ValueList final : public quillmark::RandomSource
{
public:
    explicit ValueList(const std::vector<std::byte> &bytes)
    {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const unsigned pair = std::to_integer<unsigned>(bytes[i]) | std::to_integer<unsigned>(bytes[i + 1]) << 8;
            m_values.push_back(int(pair & 0x7FFF));
        }
    }

    int next() override { return m_values.at(m_consumed++); }

private:
    std::vector<int> m_values;
    std::size_t m_consumed = 0;
};

// Uniform values, with one in four taken from the top of the range, where
// random() draws again because the last run of 10 or 100 is incomplete. The
// unused top bit is set at random: the source must drop it.
std::vector<std::byte> scriptBytes(std::size_t values, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> anyValue(0, quillmark::RandomSource::maxValue);
    std::uniform_int_distribution<int> topValue(32680, quillmark::RandomSource::maxValue);
    std::vector<std::byte> bytes;
    for (std::size_t i = 0; i < values; ++i) {
        const unsigned value = unsigned(engine() % 4 == 0 ? topValue(engine) : anyValue(engine)) | (engine() % 2) << 15;
        bytes.push_back(std::byte(value & 0xFF));
        bytes.push_back(std::byte(value >> 8));
    }
    return bytes;
}

} // namespace

extern "C" ssize_t getrandom(void *buffer, size_t length, unsigned int flags)
{
    if (!kernel.armed)
        return syscall(SYS_getrandom, buffer, length, flags);
    const std::size_t piece = std::min({length, kernel.pieceLimit, kernel.bytes.size() - kernel.served});
    if (piece == 0) {
        errno = EIO;
        return -1;
    }
    std::memcpy(buffer, kernel.bytes.data() + kernel.served, piece);
    kernel.served += piece;
    return ssize_t(piece);
}

class TestSystemSourcePasswords : public QObject
{
    Q_OBJECT

private slots:
    void sameAsDrawingThroughRandom_data();
    void sameAsDrawingThroughRandom();
    void kernelFailureFailsThePassword();
};

void TestSystemSourcePasswords::sameAsDrawingThroughRandom_data()
{
    QTest::addColumn<PasswordOptions>("opts");
    QTest::addColumn<int>("length");

    const struct
    {
        const char *name;
        PasswordOptions opts;
    } modes[] = {
        {"digits", {}},
        {"digits without 0", {.excludeDigit = true, .excludedDigit = 0}},
        {"digits without 5", {.excludeDigit = true, .excludedDigit = 5}},
        {"digits without 9", {.excludeDigit = true, .excludedDigit = 9}},
        {"digits, exclusion out of range", {.excludeDigit = true, .excludedDigit = 12}},
        {"digits, negative exclusion", {.excludeDigit = true, .excludedDigit = -1}},
        {"symbols flag alone", {.useSymbols = true}},
        {"letters", {.useLetters = true}},
        {"letters without 3", {.excludeDigit = true, .useLetters = true, .excludedDigit = 3}},
        {"symbols", {.useLetters = true, .useSymbols = true}},
        {"symbols without 0", {.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 0}},
        {"symbols without 7", {.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 7}},
    };
    for (const auto &mode : modes) {
        for (const int length : {0, 1, 7, 3000, 40000})
            QTest::addRow("%s, %d", mode.name, length) << mode.opts << length;
    }
}

// Two passwords in a row from one source, then single values: the second
// password starts inside a block, and the values after it show that both
// paths consumed the same number.
void TestSystemSourcePasswords::sameAsDrawingThroughRandom()
{
    QFETCH(PasswordOptions, opts);
    QFETCH(int, length);

    kernel.bytes = scriptBytes(std::size_t(length) * 60 + 20000, 20261220u + std::uint32_t(length));
    kernel.served = 0;
    ValueList values(kernel.bytes);
    quillmark::RandomSource &reference = values;

    const QString expectedFirst = quillmark::makePassword(reference, length, opts).view().toString();
    const QString expectedSecond = quillmark::makePassword(reference, length / 3 + 5, opts).view().toString();
    std::vector<int> expectedAfter(5);
    for (int &value : expectedAfter)
        value = reference.next();

    const Armed armed;
    quillmark::SystemRandomSource source;
    QCOMPARE(quillmark::makePasswordByBatch(source, length, opts).view(), expectedFirst);
    QCOMPARE(quillmark::makePasswordByBatch(source, length / 3 + 5, opts).view(), expectedSecond);
    for (const int value : expectedAfter)
        QCOMPARE(source.next(), value);
}

void TestSystemSourcePasswords::kernelFailureFailsThePassword()
{
    kernel.bytes = scriptBytes(10000, 7u);
    kernel.served = 0;
    const Armed armed;
    quillmark::SystemRandomSource source;
    try {
        quillmark::makePasswordByBatch(source, 100000, PasswordOptions{.useLetters = true, .useSymbols = true});
        QFAIL("a password came without the kernel's bytes");
    } catch (const quillmark::GenerationError &error) {
        QVERIFY2(error.kind() == quillmark::GenerationFailure::NoSystemRandomness, error.what());
        QVERIFY(error.randomnessFault() == quillmark::RandomnessFault::SystemError);
        QCOMPARE(error.systemCode(), EIO);
    }
    QCOMPARE(kernel.served, kernel.bytes.size());
}

QTEST_APPLESS_MAIN(TestSystemSourcePasswords)
#include "tst_systemsourcepasswords.moc"
