// lx::Collection: the classic keyed collection (1-based, optional text keys compared without
// regard to case), held in a variant's object slot.
#pragma once

#include "platform/core/variant.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace lx {

class Collection : public Object
{
public:
    Collection() = default;

    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }

    // Adds an item, optionally under a key, at the end or before/after the item named by index
    // (number) or key (text). Errors: 457 for a key already used, 5 when both before and after
    // are given or a before/after key is missing, 9 for a before/after index out of range.
    void Add(const Variant &item, const std::optional<QString> &key = std::nullopt,
             const std::optional<Variant> &before = std::nullopt,
             const std::optional<Variant> &after = std::nullopt);

    // The item at a 1-based index (number) or under a key (text). Errors: 9 for an index out of
    // range, 5 for a missing key.
    [[nodiscard]] Variant Item(const Variant &indexOrKey) const;
    // Removes by index or key, with the errors of Item.
    void Remove(const Variant &indexOrKey);
    void Clear();

    [[nodiscard]] bool Contains(const QString &key) const;
    // The key of the item at a 1-based index; empty when it has none.
    [[nodiscard]] QString keyAt(int index) const;

private:
    struct Entry
    {
        Variant item;
        QString key;
        bool hasKey = false;
    };

    [[nodiscard]] std::size_t position(const Variant &indexOrKey) const;  // 0-based

    std::vector<std::shared_ptr<Entry>> m_items;
    QHash<QString, std::shared_ptr<Entry>> m_keys;  // case-folded key
};

} // namespace lx
