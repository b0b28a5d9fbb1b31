// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

// How many copies of a password the process holds after presses in the real
// window (offscreen), found by reading its own memory through
// /proc/self/maps and /proc/self/mem.

#include "gen/securememory.h"
#include "tests/support/formdriver.h"
#include "tests/support/offscreen.h"
#include "ui/myform.h"
#include "ui/outputbox.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLMARK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLMARK_ADDRESS_SANITIZER 1
#endif
#endif

namespace quillmark {

namespace {

struct Copies
{
    int traces = 0; // places holding a stretch of the password
    int whole = 0;  // of those, places holding all of it, or all but the
                    // first eight characters: the allocator keeps its
                    // bookkeeping there in a block it has taken back

    bool operator==(const Copies &) const = default;
};

struct Found
{
    Copies utf16;  // as QString holds it
    Copies latin1; // one byte a character, as UTF-8 and Latin-1 hold it
};

QString describe(const Copies &copies)
{
    return QStringLiteral("%1 traces, %2 whole").arg(copies.traces).arg(copies.whole);
}

char *toString(const Copies &copies)
{
    return qstrdup(qPrintable(describe(copies)));
}

// The places in this process's writable memory that hold a password: only
// writable mappings can hold what the program made at run time, and none of
// the kernel's special ones ([vvar], [vdso]) is writable. A trace is a run
// of the password's characters that holds at least 16 consecutive
// characters of it, so that a copy whose first bytes the allocator reused
// for its bookkeeping still counts.
//
// Everything a scan needs is reserved when the scanner is made: a scan takes
// nothing from the heap, or it might be handed, and overwrite, the very
// memory whose leftovers it is looking for.
class MemoryScan
{
public:
    explicit MemoryScan(qsizetype length)
        : m_length(std::size_t(length))
        , m_window(std::min<std::size_t>(m_length, 16))
        , m_wholeFrom(m_length > m_window ? bookkeeping : 0)
        , m_inPassword(1 << 16)
        , m_latin1(m_length)
    {
        m_maps.resize(1 << 20);
        m_regions.reserve(1 << 14);
        m_windows.reserve(m_length);
        m_own.reserve(maxOwnCopies);
        m_mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    }

    ~MemoryScan()
    {
        release();
        if (m_mem >= 0)
            ::close(m_mem);
    }

    MemoryScan(const MemoryScan &) = delete;
    MemoryScan &operator=(const MemoryScan &) = delete;

    bool usable() const { return m_mem >= 0; }

    // Copies of password outside ownCopies, the test's own buffers.
    Found find(QStringView password, std::span<const PasswordBuffer> ownCopies)
    {
        Q_ASSERT(std::size_t(password.size()) == m_length);
        m_password = password;
        m_own.clear();
        Q_ASSERT(ownCopies.size() < maxOwnCopies);
        for (const PasswordBuffer &copy : ownCopies)
            m_own.push_back(std::as_bytes(std::span(copy.view().data(), std::size_t(copy.view().size()))));
        m_own.push_back(std::as_bytes(std::span(m_latin1)));
        prepare();
        readRegions();

        Found found;
        for (const Region &region : m_regions)
            scanRegion(region, found);
        wipe(std::as_writable_bytes(std::span(m_latin1)));
        std::fill(m_inPassword.begin(), m_inPassword.end(), 0);
        m_windows.clear();
        return found;
    }

private:
    struct Region
    {
        std::uintptr_t begin;
        std::uintptr_t end;
    };

    struct Window
    {
        std::uint64_t hash;
        std::uint32_t at;
        bool operator<(const Window &other) const { return hash < other.hash; }
    };

    static constexpr std::uint64_t hashBase = 0x100000001b3ULL;
    static constexpr std::size_t maxOwnCopies = 16;
    static constexpr std::size_t bookkeeping = 8;

    void prepare()
    {
        for (std::size_t i = 0; i < m_length; ++i) {
            m_latin1[i] = char(m_password[qsizetype(i)].unicode());
            m_inPassword[m_password[qsizetype(i)].unicode()] = 1;
        }
        m_power = 1;
        for (std::size_t i = 1; i < m_window; ++i)
            m_power *= hashBase;
        std::uint64_t hash = 0;
        for (std::size_t i = 0; i < m_length; ++i) {
            hash = roll(hash, i >= m_window ? m_password[qsizetype(i - m_window)].unicode() : 0,
                        m_password[qsizetype(i)].unicode(), i >= m_window);
            if (i + 1 >= m_window)
                m_windows.push_back({hash, std::uint32_t(i + 1 - m_window)});
        }
        std::sort(m_windows.begin(), m_windows.end());
    }

    std::uint64_t roll(std::uint64_t hash, char16_t out, char16_t in, bool full) const
    {
        if (full)
            hash -= (std::uint64_t(out) + 1) * m_power;
        return hash * hashBase + std::uint64_t(in) + 1;
    }

    void readRegions()
    {
        m_regions.clear();
        const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        QVERIFY(maps >= 0);
        std::size_t size = 0;
        for (ssize_t got; (got = ::read(maps, m_maps.data() + size, m_maps.size() - size)) > 0;)
            size += std::size_t(got);
        ::close(maps);
        QVERIFY2(size < m_maps.size(), "the memory map does not fit the buffer");

        for (std::string_view rest(m_maps.data(), size); !rest.empty();) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
            unsigned long begin = 0, stop = 0;
            char permissions[5] = {};
            if (std::sscanf(line.data(), "%lx-%lx %4s", &begin, &stop, permissions) != 3)
                continue;
            if (permissions[0] != 'r' || permissions[1] != 'w')
                continue;
            QVERIFY(m_regions.size() < m_regions.capacity());
            m_regions.push_back({begin, stop});
        }
    }

    void scanRegion(const Region &region, Found &found)
    {
        // The read buffer is mapped outside the heap, and shared, so that the
        // kernel never merges it with the private mappings beside it:
        // passing over it passes over nothing else.
        const std::size_t size = region.end - region.begin;
        if (size > m_bufferSize) {
            release();
            m_bufferSize = size;
            void *mapped = ::mmap(nullptr, m_bufferSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            QVERIFY(mapped != MAP_FAILED);
            m_buffer = static_cast<std::byte *>(mapped);
        }
        const auto buffer = std::uintptr_t(m_buffer);
        if (region.begin < buffer + m_bufferSize && buffer < region.end)
            return;
        const ssize_t got = ::pread(m_mem, m_buffer, size, off_t(region.begin));
        if (got <= 0)
            return;
        const std::span bytes(m_buffer, std::size_t(got));
        scanRuns(std::span(reinterpret_cast<const char16_t *>(bytes.data()), bytes.size() / 2), region.begin,
                 found.utf16);
        scanRuns(std::span(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()), region.begin,
                 found.latin1);
        wipe(bytes);
    }

    template <typename Unit>
    void scanRuns(std::span<const Unit> units, std::uintptr_t address, Copies &copies) const
    {
        for (std::size_t i = 0; i < units.size();) {
            if (!m_inPassword[units[i]]) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < units.size() && m_inPassword[units[end]])
                ++end;
            const std::span run = units.subspan(i, end - i);
            if (run.size() >= m_window && !isOwn(address + i * sizeof(Unit)) && holdsWindow(run)) {
                ++copies.traces;
                if (holdsWhole(run))
                    ++copies.whole;
            }
            i = end;
        }
    }

    bool isOwn(std::uintptr_t address) const
    {
        return std::any_of(m_own.begin(), m_own.end(), [address](std::span<const std::byte> own) {
            return address >= std::uintptr_t(own.data()) && address < std::uintptr_t(own.data() + own.size());
        });
    }

    template <typename Unit>
    bool holdsWindow(std::span<const Unit> run) const
    {
        std::uint64_t hash = 0;
        for (std::size_t i = 0; i < run.size(); ++i) {
            hash = roll(hash, i >= m_window ? run[i - m_window] : 0, run[i], i >= m_window);
            if (i + 1 < m_window)
                continue;
            const std::size_t start = i + 1 - m_window;
            for (auto it = std::lower_bound(m_windows.begin(), m_windows.end(), Window{hash, 0});
                 it != m_windows.end() && it->hash == hash; ++it) {
                if (equal(run.subspan(start, m_window), it->at))
                    return true;
            }
        }
        return false;
    }

    template <typename Unit>
    bool holdsWhole(std::span<const Unit> run) const
    {
        const std::size_t tail = m_length - m_wholeFrom;
        for (std::size_t start = 0; start + tail <= run.size(); ++start) {
            if (equal(run.subspan(start, tail), m_wholeFrom))
                return true;
        }
        return false;
    }

    template <typename Unit>
    bool equal(std::span<const Unit> stretch, std::size_t at) const
    {
        for (std::size_t i = 0; i < stretch.size(); ++i) {
            if (stretch[i] != m_password[qsizetype(at + i)].unicode())
                return false;
        }
        return true;
    }

    // What the buffer held is wiped after each region.
    void release()
    {
        if (!m_buffer)
            return;
        ::munmap(m_buffer, m_bufferSize);
        m_buffer = nullptr;
        m_bufferSize = 0;
    }

    const std::size_t m_length;
    const std::size_t m_window;
    const std::size_t m_wholeFrom;
    std::vector<std::uint8_t> m_inPassword;
    std::vector<char, WipingAllocator<char>> m_latin1;
    std::vector<char> m_maps;
    std::vector<Region> m_regions;
    std::vector<Window> m_windows;
    std::vector<std::span<const std::byte>> m_own;
    QStringView m_password;
    std::uint64_t m_power = 1;
    std::byte *m_buffer = nullptr;
    std::size_t m_bufferSize = 0;
    int m_mem = -1;
};

// What the process's memory holds at address, read through /proc/self/mem,
// which reads a freed block as any other. Nothing is taken from the heap.
bool readOwnMemory(std::uintptr_t address, std::span<std::byte> into)
{
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0)
        return false;
    const ssize_t got = ::pread(mem, into.data(), into.size(), off_t(address));
    ::close(mem);
    return got == ssize_t(into.size());
}

constexpr std::size_t largestRead = 1 << 14;

bool holdsOnlyZeros(std::uintptr_t address, std::size_t bytes)
{
    std::array<std::byte, largestRead> held{};
    if (bytes > held.size() || !readOwnMemory(address, std::span(held).first(bytes)))
        return false;
    return std::all_of(held.begin(), held.begin() + std::ptrdiff_t(bytes),
                       [](std::byte b) { return b == std::byte{0}; });
}

bool holdsCharacters(std::uintptr_t address, QStringView text)
{
    std::array<std::byte, largestRead> held{};
    const std::size_t bytes = std::size_t(text.size()) * sizeof(QChar);
    if (bytes > held.size() || !readOwnMemory(address, std::span(held).first(bytes)))
        return false;
    const bool same = std::memcmp(held.data(), text.data(), bytes) == 0;
    wipe(std::span(held));
    return same;
}

} // namespace

using testing::control;

class TestPasswordCopies : public QObject
{
    Q_OBJECT

public:
    static void initMain() { testing::preferOffscreenPlatform(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pressLeavesOnlyTheBoxsCopies_data();
    void pressLeavesOnlyTheBoxsCopies();
    void nextPressLeavesNoWholeCopyOfThePrevious_data();
    void nextPressLeavesNoWholeCopyOfThePrevious();
    void copyIsWipedWhenTheClipboardLetsGo_data();
    void copyIsWipedWhenTheClipboardLetsGo();

private:
    struct AfterPress
    {
        Found current;
        Found previous; // the one the press replaced, if any
        Found first;    // the first one the window showed
    };
    // Presses «Сгенерировать», reads the new password into a buffer added to
    // passwords and scans for it and its forerunners, all before anything
    // else runs: the scan sees what the press left before Qt's next
    // allocations can overwrite it.
    AfterPress pressAndScan(std::vector<PasswordBuffer> &passwords, MemoryScan &scan, int length);
    OutputBox *output() const { return control<OutputBox>(*form, "textBox2"); }

    std::unique_ptr<MyForm> form;
};

void TestPasswordCopies::initTestCase()
{
#ifdef QUILLMARK_ADDRESS_SANITIZER
    // Its allocator holds freed memory back in quarantine, unwiped, where the
    // system's allocator hands it out again: the counts below are the
    // system allocator's.
    QSKIP("the counts are measured with the system allocator, not AddressSanitizer's");
#endif
    QVERIFY2(MemoryScan(16).usable(), "/proc/self/mem cannot be read");
}

void TestPasswordCopies::init()
{
    form = std::make_unique<MyForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestPasswordCopies::cleanup()
{
    form.reset();
}

TestPasswordCopies::AfterPress TestPasswordCopies::pressAndScan(std::vector<PasswordBuffer> &passwords,
                                                                MemoryScan &scan, int length)
{
    passwords.emplace_back(std::size_t(length));
    AfterPress found;
    bool scanned = false;
    // Connected after the window's own handler, so it runs right after it.
    auto *button = control<QPushButton>(*form, "button1");
    const QMetaObject::Connection connection = connect(button, &QPushButton::clicked, this, [&] {
        const QTextDocument *document = output()->document();
        if (document->characterCount() - 1 != length)
            return;
        const std::span<QChar> characters = passwords.back().characters();
        for (int i = 0; i < length; ++i)
            characters[std::size_t(i)] = document->characterAt(i);
        found.current = scan.find(passwords.back().view(), passwords);
        if (passwords.size() > 1) {
            found.previous = scan.find(passwords[passwords.size() - 2].view(), passwords);
            found.first = scan.find(passwords.front().view(), passwords);
        }
        scanned = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    disconnect(connection);
    if (!scanned)
        qFatal("the press did not show a password of %d characters", length);
    return found;
}

// A 16-character password lives in blocks among the small ones Qt uses all
// the time, and one it has freed now and then still holds a whole copy when
// the scan comes: "lingering" is how many such copies a row allows (more
// than one was never seen). The longer ones are counted exactly.
static void addLengths(bool withMappedBlocks)
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lingering");

    QTest::newRow("16") << 16 << 1;
    QTest::newRow("3000") << 3000 << 0;
    QTest::newRow("60000") << 60000 << 0;
    if (withMappedBlocks)
        QTest::newRow("200000, in blocks mapped of their own") << 200000 << 0;
}

void TestPasswordCopies::pressLeavesOnlyTheBoxsCopies_data()
{
    addLengths(true);
}

// One copy is the box's: its document's text, which Qt keeps as long as the
// box shows the password, beyond the reach of any public interface. The box
// lays out only the lines on screen, each from a copy of its own that is
// wiped once drawn, and never has Qt analyse the whole paragraph. The copy
// that the window makes to hand the password to the box is wiped once the
// box has its own; unwiped, it is a second whole copy here. (Now and then a
// stretch of the password is also left in a block Qt used while laying a
// line out: a trace.)
void TestPasswordCopies::pressLeavesOnlyTheBoxsCopies()
{
    QFETCH(int, length);
    QFETCH(int, lingering);
    testing::chooseLettersSymbolsAndLength(*form, QString::number(length));
    std::vector<PasswordBuffer> passwords;
    MemoryScan scan(length);

    const Found found = pressAndScan(passwords, scan, length).current;
    QVERIFY2(found.utf16.whole >= 1 && found.utf16.whole <= 1 + lingering, qPrintable(describe(found.utf16)));
    QCOMPARE(found.latin1, Copies());
}

void TestPasswordCopies::nextPressLeavesNoWholeCopyOfThePrevious_data()
{
    addLengths(false);
}

// The next press empties the box, and Qt frees the document's text without
// wiping it; the password that follows, of the same
// length, is built in blocks of the same sizes, which the allocator as a
// rule hands out again, and overwrites them. A freed block that is not
// reused keeps what it held: of the longer passwords only stretches were
// left, of a 16-character one now and then a whole copy, for several
// presses. That memory is Qt's, beyond our reach.
void TestPasswordCopies::nextPressLeavesNoWholeCopyOfThePrevious()
{
    QFETCH(int, length);
    QFETCH(int, lingering);
    testing::chooseLettersSymbolsAndLength(*form, QString::number(length));
    std::vector<PasswordBuffer> passwords;
    passwords.reserve(8);
    MemoryScan scan(length);

    pressAndScan(passwords, scan, length);
    for (int press = 2; press <= 6; ++press) {
        const AfterPress found = pressAndScan(passwords, scan, length);
        QVERIFY2(found.previous.utf16.whole <= lingering && found.first.utf16.whole <= lingering,
                 qPrintable(QStringLiteral("press %1 left %2 of the previous password, %3 of the first")
                                .arg(press)
                                .arg(describe(found.previous.utf16), describe(found.first.utf16))));
        // The scan does see passwords: the box's copy of the new one.
        QVERIFY(found.current.utf16.whole >= 1);
    }
}

void TestPasswordCopies::copyIsWipedWhenTheClipboardLetsGo_data()
{
    QTest::addColumn<bool>("byKeys");

    QTest::newRow("Ctrl+C") << true;
    // AT-SPI's EditableText.CopyText, which the bridge guard hands to the box.
    QTest::newRow("a screen reader's copy") << false;
}

// A password copied from the box is wiped when the clipboard lets go of it,
// as when another program takes the clipboard: the block that held the
// clipboard's copy holds only zeros once it is freed (the allocator's
// bookkeeping goes in the block's header, before the characters), and no
// whole copy is left beside the box's. (Copying also leaves a stretch of it
// on the stack, below the frames that are running: Qt's, out of reach, and
// not a whole copy.)
void TestPasswordCopies::copyIsWipedWhenTheClipboardLetsGo()
{
    QFETCH(bool, byKeys);
    constexpr int length = 3000;
    testing::chooseLettersSymbolsAndLength(*form, QString::number(length));
    std::vector<PasswordBuffer> passwords;
    passwords.reserve(2);
    MemoryScan scan(length);
    const int shown = pressAndScan(passwords, scan, length).current.utf16.whole;

    if (byKeys) {
        QTest::keyClick(output(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(output(), Qt::Key_C, Qt::ControlModifier);
    } else {
        QVERIFY(control<OutputBox>(*form, "textBox2")->copyRange(0, length));
    }
    QCOMPARE(scan.find(passwords.back().view(), passwords).utf16.whole, shown + 1);
    // Where the clipboard's copy keeps its characters: its text is shared.
    const auto copy = std::uintptr_t(QApplication::clipboard()->mimeData()->text().constData());
    QVERIFY(holdsCharacters(copy, passwords.back().view()));

    // Another program taking the clipboard: Qt drops the copy, and nothing
    // of this process runs on the way.
    QApplication::clipboard()->clear();
    QVERIFY(holdsOnlyZeros(copy, std::size_t(length) * sizeof(QChar)));
    QCOMPARE(scan.find(passwords.back().view(), passwords).utf16.whole, shown);
}

} // namespace quillmark

QTEST_MAIN(quillmark::TestPasswordCopies)
#include "tst_passwordcopies.moc"
