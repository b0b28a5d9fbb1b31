// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// makePasswordByBatch() draws several positions from each 32-bit word of the
// kernel source. Here the kernel's bytes are scripted, so that each password
// can be held against what its words stand for, worked out apart from the
// drawer: which words count, the number each gives, and that number's digits.

#include "gen/generationerror.h"
#include "gen/passwordgenerator.h"
#include "gen/positionoutcomes.h"
#include "gen/systemrandomsource.h"

#include <QTest>

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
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
    explicit Armed(const std::vector<std::uint32_t> &words)
    {
        kernel.bytes.resize(words.size() * sizeof(std::uint32_t));
        std::memcpy(kernel.bytes.data(), words.data(), kernel.bytes.size());
        kernel.served = 0;
        kernel.armed = true;
    }
    ~Armed() { kernel.armed = false; }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

constexpr std::uint64_t wordRange = std::uint64_t(1) << 32;
constexpr std::size_t blockWords = quillmark::SystemRandomSource::blockBytes / sizeof(std::uint32_t);

// What a word means when each position is one of radix outcomes. Words are
// read as fractions of 2^32: a word w gives the number w * span / 2^32,
// rounded down, below span, the highest power of radix that a word can
// cover. Each number is given by a run of consecutive words, of q or q + 1
// of them (q = 2^32 / span, rounded down); for every number to be given
// equally often, the first word of each run of q + 1 must not count.
struct WordMeaning
{
    std::uint64_t radix;
    std::uint64_t span = 1;
    int digits = 0;

    explicit WordMeaning(std::size_t outcomes)
        : radix(outcomes)
    {
        while (span * radix <= wordRange) {
            span *= radix;
            ++digits;
        }
    }

    std::uint64_t numberOf(std::uint32_t word) const { return word * span / wordRange; }
    // The first word of a number's run: number * 2^32 / span, rounded up.
    std::uint64_t firstWordOf(std::uint64_t number) const { return (number * wordRange + span - 1) / span; }
    std::uint64_t runOf(std::uint64_t number) const
    {
        return (number + 1 == span ? wordRange : firstWordOf(number + 1)) - firstWordOf(number);
    }

    bool counts(std::uint32_t word) const
    {
        const std::uint64_t number = numberOf(word);
        return word != firstWordOf(number) || runOf(number) == wordRange / span;
    }

    // The number's digits in base radix, the most significant first.
    std::deque<std::uint64_t> digitsOf(std::uint64_t number) const
    {
        std::deque<std::uint64_t> result;
        for (int i = 0; i < digits; ++i) {
            result.push_front(number % radix);
            number /= radix;
        }
        return result;
    }
};

// The password the words from next on stand for: each position the outcome
// of the next digit, each counting word giving its digits in turn; the
// digits a password leaves unused are not carried over to the next.
QString passwordFrom(const std::vector<std::uint32_t> &words, std::size_t &next, int length,
                     const std::vector<QChar> &outcomes)
{
    const WordMeaning meaning(outcomes.size());
    QString password;
    std::deque<std::uint64_t> digits;
    while (password.size() < length) {
        while (digits.empty()) {
            const std::uint32_t word = words.at(next++);
            if (meaning.counts(word))
                digits = meaning.digitsOf(meaning.numberOf(word));
        }
        password += outcomes[digits.front()];
        digits.pop_front();
    }
    return password;
}

// Uniform words, whole blocks of them, with one in eight replaced by the
// first word of a long run, which must not count, and one in eight by a
// word from the top of the range.
std::vector<std::uint32_t> scriptWords(std::size_t atLeast, const WordMeaning &meaning, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    std::vector<std::uint32_t> words((atLeast / blockWords + 1) * blockWords);
    for (std::uint32_t &word : words) {
        word = std::uint32_t(engine());
        if (word % 8 == 0) {
            std::uint64_t number = meaning.numberOf(std::uint32_t(engine()));
            while (meaning.runOf(number) == wordRange / meaning.span)
                number = (number + 1) % meaning.span;
            word = std::uint32_t(meaning.firstWordOf(number));
        } else if (word % 8 == 1) {
            word = ~(word >> 24);
        }
    }
    return words;
}

const struct
{
    const char *name;
    PasswordOptions opts;
} modes[] = {
    {"digits", {}},
    {"digits without 0", {.excludeDigit = true, .excludedDigit = 0}},
    {"digits without 5", {.excludeDigit = true, .excludedDigit = 5}},
    {"digits, exclusion out of range", {.excludeDigit = true, .excludedDigit = 12}},
    {"symbols flag alone", {.useSymbols = true}},
    {"letters", {.useLetters = true}},
    {"letters without 3", {.excludeDigit = true, .useLetters = true, .excludedDigit = 3}},
    {"symbols", {.useLetters = true, .useSymbols = true}},
    {"symbols without 7", {.excludeDigit = true, .useLetters = true, .useSymbols = true, .excludedDigit = 7}},
};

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
    void whatTheWordsStandFor_data();
    void whatTheWordsStandFor();
    void everyNumberAsOften_data();
    void everyNumberAsOften();
    void kernelFailureFailsThePassword();
};

void TestSystemSourcePasswords::whatTheWordsStandFor_data()
{
    QTest::addColumn<PasswordOptions>("opts");
    QTest::addColumn<int>("length");

    for (const auto &mode : modes) {
        for (const int length : {0, 1, 7, 3000, 40000})
            QTest::addRow("%s, %d", mode.name, length) << mode.opts << length;
    }
}

// Two passwords in a row from one source, then single words: the second
// password starts inside a block, and the words after it show that the
// drawer took exactly the words it had to.
void TestSystemSourcePasswords::whatTheWordsStandFor()
{
    QFETCH(PasswordOptions, opts);
    QFETCH(int, length);

    const std::vector<QChar> outcomes = quillmark::positionOutcomes(opts);
    const std::vector<std::uint32_t> words =
        scriptWords(std::size_t(length) * 2 + 100, WordMeaning(outcomes.size()), 20270104u + std::uint32_t(length));
    std::size_t next = 0;
    const QString expectedFirst = passwordFrom(words, next, length, outcomes);
    const QString expectedSecond = passwordFrom(words, next, length / 3 + 5, outcomes);

    const Armed armed(words);
    quillmark::SystemRandomSource source;
    QCOMPARE(quillmark::makePasswordByBatch(source, length, opts).view(), expectedFirst);
    QCOMPARE(quillmark::makePasswordByBatch(source, length / 3 + 5, opts).view(), expectedSecond);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(source.nextWord(), words.at(next++));
}

void TestSystemSourcePasswords::everyNumberAsOften_data()
{
    QTest::addColumn<PasswordOptions>("opts");

    for (const auto &mode : modes)
        QTest::newRow(mode.name) << mode.opts;
}

// Every word of the runs of some numbers, among them the first and the last,
// fed to the drawer one at a time: each number comes from exactly as many
// words as any other, and a word that counts gives that number's digits.
void TestSystemSourcePasswords::everyNumberAsOften()
{
    QFETCH(PasswordOptions, opts);

    const std::vector<QChar> outcomes = quillmark::positionOutcomes(opts);
    const WordMeaning meaning(outcomes.size());
    // The top word always counts: it ends its run, and a run of one is short.
    constexpr std::uint32_t counting = 0xFFFF'FFFFu;
    constexpr std::uint32_t marker = 0x1234'5678u;
    std::mt19937_64 engine(20270104u);
    std::vector<std::uint64_t> numbers = {0, 1, meaning.span / 2, meaning.span - 1};
    for (int i = 0; i < 20; ++i)
        numbers.push_back(engine() % meaning.span);

    for (const std::uint64_t number : numbers) {
        std::uint64_t taken = 0;
        for (std::uint64_t word = meaning.firstWordOf(number); meaning.numberOf(std::uint32_t(word)) == number;
             ++word) {
            std::vector<std::uint32_t> words(blockWords, counting);
            words[0] = std::uint32_t(word);
            words[2] = marker;
            const Armed armed(words);
            quillmark::SystemRandomSource source;
            const QString password = quillmark::makePasswordByBatch(source, meaning.digits, opts).view().toString();
            const std::uint32_t after = source.nextWord();
            QVERIFY2(after == counting || after == marker, "the drawer took more than one word");
            if (after == counting) {
                ++taken;
                std::size_t next = 0;
                QCOMPARE(password, passwordFrom(words, next, meaning.digits, outcomes));
            }
        }
        QCOMPARE(taken, wordRange / meaning.span);
    }
}

void TestSystemSourcePasswords::kernelFailureFailsThePassword()
{
    const std::vector<std::uint32_t> words = scriptWords(2500, WordMeaning(10), 7u);
    const Armed armed({words.begin(), words.begin() + 2500});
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
