#include "platform/core/collection.h"

#include "platform/core/error.h"

#include <algorithm>

namespace lx {

namespace {
QString fold(const QString &key)
{
    return key.toCaseFolded();
}
}

std::size_t Collection::position(const Variant &indexOrKey) const
{
    if (indexOrKey.isString()) {
        const auto it = m_keys.constFind(fold(indexOrKey.toString()));
        if (it == m_keys.cend())
            raise(err::InvalidCall);
        const auto pos = std::find(m_items.begin(), m_items.end(), it.value());
        return static_cast<std::size_t>(pos - m_items.begin());
    }
    const std::int32_t index = indexOrKey.toLong();
    if (index < 1 || index > Count())
        raise(err::SubscriptOutOfRange);
    return static_cast<std::size_t>(index - 1);
}

void Collection::Add(const Variant &item, const std::optional<QString> &key,
                     const std::optional<Variant> &before, const std::optional<Variant> &after)
{
    if (before && after)
        raise(err::InvalidCall);
    if (key && m_keys.contains(fold(*key)))
        raise(err::KeyAlreadyAssociated);
    std::size_t at = m_items.size();
    if (before)
        at = position(*before);
    else if (after)
        at = position(*after) + 1;
    auto entry = std::make_shared<Entry>(Entry{item, key.value_or(QString()), key.has_value()});
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), entry);
    if (key)
        m_keys.insert(fold(*key), entry);
}

Variant Collection::Item(const Variant &indexOrKey) const
{
    return m_items[position(indexOrKey)]->item;
}

void Collection::Remove(const Variant &indexOrKey)
{
    const std::size_t at = position(indexOrKey);
    const auto &entry = m_items[at];
    if (entry->hasKey)
        m_keys.remove(fold(entry->key));
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(at));
}

void Collection::Clear()
{
    m_items.clear();
    m_keys.clear();
}

bool Collection::Contains(const QString &key) const
{
    return m_keys.contains(fold(key));
}

QString Collection::keyAt(int index) const
{
    if (index < 1 || index > Count())
        raise(err::SubscriptOutOfRange);
    return m_items[static_cast<std::size_t>(index - 1)]->key;
}

} // namespace lx
