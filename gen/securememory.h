// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace quillmark {

// Overwrites bytes with zeros in a way the optimiser may not drop.
void wipe(std::span<std::byte> bytes) noexcept;

// Hands out memory like Upstream, and overwrites it with zeros before giving
// it back, so that no password lingers in freed memory.
template <typename T, typename Upstream = std::allocator<T>>
class WipingAllocator
{
public:
    using value_type = T;

    template <typename U>
    struct rebind
    {
        using other = WipingAllocator<U, typename std::allocator_traits<Upstream>::template rebind_alloc<U>>;
    };

    WipingAllocator() = default;
    explicit WipingAllocator(const Upstream &upstream)
        : m_upstream(upstream)
    {
    }
    template <typename U, typename OtherUpstream>
    WipingAllocator(const WipingAllocator<U, OtherUpstream> &other)
        : m_upstream(other.upstream())
    {
    }

    T *allocate(std::size_t count) { return std::allocator_traits<Upstream>::allocate(m_upstream, count); }

    void deallocate(T *memory, std::size_t count) noexcept
    {
        wipe(std::as_writable_bytes(std::span(memory, count)));
        std::allocator_traits<Upstream>::deallocate(m_upstream, memory, count);
    }

    const Upstream &upstream() const { return m_upstream; }

    friend bool operator==(const WipingAllocator &, const WipingAllocator &) = default;

private:
    [[no_unique_address]] Upstream m_upstream;
};

// The characters of one password, wiped before their memory is freed.
class PasswordBuffer
{
public:
    explicit PasswordBuffer(std::size_t length = 0)
        : m_characters(length)
    {
    }

    std::span<QChar> characters() { return m_characters; }
    QStringView view() const { return QStringView(m_characters.data(), qsizetype(m_characters.size())); }

private:
    std::vector<QChar, WipingAllocator<QChar>> m_characters;
};

// Overwrites the characters of a copy of a password that is about to be
// dropped, so that the memory it frees holds no password. A copy that
// another QString still shares is left alone: its other holder is still
// reading it.
inline void wipeUnlessShared(QString &text)
{
    if (text.isDetached())
        wipe(std::as_writable_bytes(std::span(text.data(), std::size_t(text.size()))));
}

} // namespace quillmark
