// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "gen/securememory.h"

#include <QTest>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

using quillmark::WipingAllocator;

namespace {

// Records, for every block it frees, the bytes the block held at that moment.
template <typename T>
struct RecordingAllocator
{
    using value_type = T;

    explicit RecordingAllocator(std::vector<std::vector<std::byte>> *freed)
        : freed(freed)
    {
    }
    template <typename U>
    RecordingAllocator(const RecordingAllocator<U> &other)
        : freed(other.freed)
    {
    }

    T *allocate(std::size_t count) { return std::allocator<T>().allocate(count); }

    void deallocate(T *memory, std::size_t count)
    {
        const auto bytes = std::as_bytes(std::span(memory, count));
        freed->emplace_back(bytes.begin(), bytes.end());
        std::allocator<T>().deallocate(memory, count);
    }

    friend bool operator==(const RecordingAllocator &, const RecordingAllocator &) = default;

    std::vector<std::vector<std::byte>> *freed;
};

const QString secret = QStringLiteral("Tr0ub4dor&3");

bool allZero(const std::vector<std::byte> &block)
{
    return std::all_of(block.begin(), block.end(), [](std::byte b) { return b == std::byte{0}; });
}

// Grows a buffer of the secret, which reallocates several times, and frees it.
template <typename Allocator>
void growAndFreeSecret(const Allocator &allocator)
{
    std::vector<QChar, Allocator> characters(allocator);
    for (int round = 0; round < 50; ++round)
        characters.insert(characters.end(), secret.begin(), secret.end());
}

} // namespace

class TestSecureMemory : public QObject
{
    Q_OBJECT

private slots:
    void plainAllocatorLeavesTheSecretInFreedMemory();
    void everyFreedBlockIsWiped();
    void bufferShowsItsCharacters();
    void copyIsWipedUnlessShared();
};

// Shows that the recording fixture does see what a block held when freed.
void TestSecureMemory::plainAllocatorLeavesTheSecretInFreedMemory()
{
    std::vector<std::vector<std::byte>> freed;
    growAndFreeSecret(RecordingAllocator<QChar>(&freed));
    QVERIFY(freed.size() > 1);
    QVERIFY(std::none_of(freed.begin(), freed.end(), allZero));
}

// Every old block and the last one must hold only zeros by the time they
// are given back.
void TestSecureMemory::everyFreedBlockIsWiped()
{
    std::vector<std::vector<std::byte>> freed;
    growAndFreeSecret(WipingAllocator<QChar, RecordingAllocator<QChar>>(RecordingAllocator<QChar>(&freed)));
    QVERIFY(freed.size() > 1);
    QVERIFY(std::all_of(freed.begin(), freed.end(), allZero));
}

void TestSecureMemory::bufferShowsItsCharacters()
{
    quillmark::PasswordBuffer buffer(std::size_t(secret.size()));
    std::copy(secret.begin(), secret.end(), buffer.characters().begin());
    QCOMPARE(buffer.view(), secret);
    QVERIFY(quillmark::PasswordBuffer().view().isEmpty());
}

// A copy that another QString still shares keeps its characters for it;
// the last holder's copy is wiped in place, where it would be freed.
void TestSecureMemory::copyIsWipedUnlessShared()
{
    QString copy = secret;
    copy.detach();
    QString sharer = copy;
    quillmark::wipeUnlessShared(copy);
    QCOMPARE(copy, secret);
    QCOMPARE(sharer, secret);

    sharer = QString();
    const QChar *characters = copy.constData();
    quillmark::wipeUnlessShared(copy);
    QCOMPARE(copy.constData(), characters);
    QCOMPARE(copy, QString(secret.size(), QChar(0)));

    QString literal = QStringLiteral("not ours to write");
    quillmark::wipeUnlessShared(literal);
    QCOMPARE(literal, QStringLiteral("not ours to write"));
}

QTEST_APPLESS_MAIN(TestSecureMemory)
#include "tst_securememory.moc"
