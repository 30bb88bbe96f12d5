#pragma once

#include <QStringList>

namespace qv {

// A drop-down box's state as the operator left it: its entries, the entry
// it stands on, and the text it shows (typed, for an editable box, when it
// matches no pick). Edits keep the rules the window's boxes follow, so that
// what a front end reads is what the box would say.
struct ChoiceBox {
    QStringList items;
    int index = -1;  // the entry it stands on; -1: none
    QString text;    // what it shows

    // The picked entry, or -1 while the text is typed and matches no pick.
    int position() const { return index >= 0 && index < items.size() && items[index] == text ? index : -1; }
    // The entry the text names, typed or picked; -1 for a text no entry holds.
    int entry() const { return items.indexOf(text); }

    // Stands on entry i (-1: none, and an empty text).
    void pick(int i)
    {
        index = i >= 0 && i < items.size() ? i : -1;
        text = items.value(index);
    }
    // At the entry of that text, so that an execute takes that entry's
    // branch; a text that is no entry stays as typed.
    void show(const QString& shown)
    {
        pick(items.indexOf(shown));
        if (index < 0)
            text = shown;
    }
    // New entries: the box stands on the first, as a refilled box does.
    void replace(const QStringList& entries)
    {
        items = entries;
        pick(items.isEmpty() ? -1 : 0);
    }
    // An entry renamed; the box shows it when it stands on it.
    void rename(int i, const QString& name)
    {
        if (i < 0 || i >= items.size())
            return;
        items[i] = name;
        if (i == index)
            text = name;
    }

    bool operator==(const ChoiceBox&) const = default;
};

}  // namespace qv
