/*
 * Packs a row's values into one reference-counted heap block and reads single columns back out of
 * it. Builder gathers kinds, text ends, text bytes and other values in column order, and take()
 * lays them out in the block. A slot holds no start, so reading a text also looks at the slot
 * before it, and finding a QVariant means counting the Other slots ahead of it. After take() only
 * the reference count in a block changes, which is what lets copies share it; set() therefore
 * builds a new block.
 */
#include "core/ActionItemValues.h"

#include <QHashFunctions>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Rounds up to a multiple of 8 so that the QVariants behind the slots are aligned: a 16-byte
// header and three 2-byte slots make 22, and the QVariants start at 24.
constexpr quint32 align8(quint32 n)
{
    return (n + 7u) & ~7u;
}

bool isAscii(const char *bytes, int size)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes);
    int i = 0;
    // Eight bytes at a time, then the rest.
    for (; i + 8 <= size; i += 8) {
        // memcpy because the bytes may start at any address. The mask picks the top bit of all
        // eight bytes, so byte order does not matter.
        quint64 word;
        memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i)
        if (p[i] & 0x80)
            return false;
    return true;
}
} // namespace

// --- Builder ------------------------------------------------------------------------------

void ActionItemValues::Builder::clear()
{
    // Capacity kept from row to row (a QByteArray keeps it only once reserved).
    _kinds.clear();
    _ends.clear();
    if (_texts.capacity() < 1024)
        _texts.reserve(1024);
    _texts.resize(0);
    _others.clear();
}

// The slot repeats the current end: the column takes no text bytes and the next one still finds
// its start.
void ActionItemValues::Builder::appendInvalid()
{
    _kinds.append(Invalid);
    _ends.append(_texts.size());
}

void ActionItemValues::Builder::appendNullText()
{
    _kinds.append(NullText);
    _ends.append(_texts.size());
}

void ActionItemValues::Builder::appendLatin1(const char *chars, int size)
{
    _texts.append(chars, size);
    _kinds.append(Latin1);
    _ends.append(_texts.size());
}

void ActionItemValues::Builder::appendUtf8(const char *bytes, int size)
{
    // ASCII bytes are the same in Latin-1 and go in undecoded. Other text is decoded first and may
    // still end up narrow: é comes as two bytes and is kept as the single byte 0xE9.
    if (isAscii(bytes, size))
        appendLatin1(bytes, size);
    else
        appendText(QString::fromUtf8(bytes, size));
}

void ActionItemValues::Builder::appendText(const QString &text)
{
    if (text.isNull()) {
        appendNullText();
        return;
    }
    const ushort *units = text.utf16();
    const int size = text.size();
    // Counts two bytes a character plus room for padding, before it is known whether the text is
    // narrow, so that an end stays below 2^29 and out of the kind's bits.
    if (qint64(_texts.size()) + 2 * qint64(size) + 2 >= (qint64(1) << kWideShift)) {
        // Too long for a slot's end: kept as a value of its own.
        _others.append(QVariant(text));
        _kinds.append(Other);
        _ends.append(_texts.size());
        return;
    }
    bool narrow = true;
    for (int i = 0; i < size && narrow; ++i)
        narrow = units[i] < 0x100;
    if (narrow) {
        const int at = _texts.size();
        _texts.resize(at + size);
        char *out = _texts.data() + at;
        for (int i = 0; i < size; ++i)
            out[i] = char(units[i]);
        _kinds.append(Latin1);
    } else {
        // UTF-16 on an even byte.
        if (_texts.size() & 1)
            _texts.append('\0');
        // The padding byte belongs to no column; startOf() steps over it by the same rounding.
        _texts.append(reinterpret_cast<const char *>(units), size * int(sizeof(ushort)));
        _kinds.append(Utf16);
    }
    _ends.append(_texts.size());
}

// Only a QString goes among the texts; a QByteArray, for one, stays a QVariant and so keeps its
// type.
void ActionItemValues::Builder::appendValue(const QVariant &value)
{
    if (!value.isValid()) {
        appendInvalid();
    } else if (value.userType() == QMetaType::QString) {
        appendText(value.toString());
    } else {
        _others.append(value);
        _kinds.append(Other);
        _ends.append(_texts.size());
    }
}

// Leaves the builder's content as it is, so clear() has to come before the next row. Without
// columns nothing is allocated and d stays null, which size() reads as 0.
ActionItemValues ActionItemValues::Builder::take() const
{
    ActionItemValues row;
    const int columns = _kinds.size();
    if (columns == 0 && _others.isEmpty())
        return row;
    // The header keeps the number of columns in 16 bits.
    Q_ASSERT(columns <= 0xFFFF);
    const quint32 textBytes = quint32(_texts.size());
    // Ends up to 2^13 in 16-bit slots, else 32-bit ones (a text past 2^29
    // bytes would not fit: such a value is kept as a QVariant).
    const bool wide = isWide(textBytes);
    const quint32 slotBytes = quint32(columns) * (wide ? 4u : 2u);
    const quint32 othersOffset = align8(quint32(sizeof(Header)) + slotBytes);
    const quint32 textOffset = othersOffset + quint32(_others.size()) * quint32(sizeof(QVariant));
    char *block = static_cast<char *>(::malloc(textOffset + textBytes));
    if (!block)
        throw std::bad_alloc();
    Header *h = new (block) Header;
    h->ref.storeRelaxed(1);
    h->columns = quint16(columns);
    h->others = quint16(_others.size());
    h->textBytes = textBytes;
    h->textOffset = textOffset;
    const int shift = wide ? kWideShift : kNarrowShift;
    for (int c = 0; c < columns; ++c) {
        // A Latin-1 text ending at byte 5 gives the narrow slot (2 << 13) | 5 = 16389. The highest
        // kind, 4, gives 32768 plus the end and still fits 16 bits.
        const quint32 s = (quint32(_kinds.at(c)) << shift) | quint32(_ends.at(c));
        if (wide)
            reinterpret_cast<quint32 *>(block + sizeof(Header))[c] = s;
        else
            reinterpret_cast<quint16 *>(block + sizeof(Header))[c] = quint16(s);
    }
    QVariant *others = reinterpret_cast<QVariant *>(block + othersOffset);
    // Placed in column order, which otherIndex() relies on.
    for (int i = 0; i < _others.size(); ++i)
        new (others + i) QVariant(_others.at(i));
    if (textBytes)
        memcpy(block + textOffset, _texts.constData(), textBytes);
    row.d = block;
    return row;
}

// --- The row ------------------------------------------------------------------------------

ActionItemValues::ActionItemValues(int n)
{
    Builder b;
    for (int i = 0; i < n; ++i)
        b.appendInvalid();
    *this = b.take();
}

ActionItemValues::ActionItemValues(const QVector<QVariant> &values)
{
    Builder b;
    for (const QVariant &v : values)
        b.appendValue(v);
    *this = b.take();
}

ActionItemValues::ActionItemValues(const QList<QVariant> &values)
{
    Builder b;
    for (const QVariant &v : values)
        b.appendValue(v);
    *this = b.take();
}

ActionItemValues::ActionItemValues(std::initializer_list<QVariant> values)
{
    Builder b;
    for (const QVariant &v : values)
        b.appendValue(v);
    *this = b.take();
}

ActionItemValues::ActionItemValues(const ActionItemValues &other) : d(other.d)
{
    if (d)
        header()->ref.ref();
}

ActionItemValues &ActionItemValues::operator=(const ActionItemValues &other)
{
    if (d != other.d) {
        // The copy takes its hold on the other block first; after the swap its destructor lets go
        // of the old one.
        ActionItemValues copy(other);
        qSwap(d, copy.d);
    }
    return *this;
}

ActionItemValues::~ActionItemValues()
{
    release();
}

void ActionItemValues::release()
{
    if (!d)
        return;
    // deref() is false once the last holder is gone. The QVariants were built in place inside the
    // malloc'ed block, so their destructors must be run by hand before free().
    if (!header()->ref.deref()) {
        QVariant *o = others();
        for (int i = 0; i < header()->others; ++i)
            o[i].~QVariant();
        ::free(d);
    }
    d = nullptr;
}

QVariant *ActionItemValues::others() const
{
    // The same sum as in take(): the two must change together, or the QVariants are looked for in
    // the wrong place.
    const quint32 slotBytes = quint32(header()->columns) * (isWide(header()->textBytes) ? 4u : 2u);
    return reinterpret_cast<QVariant *>(d + align8(quint32(sizeof(Header)) + slotBytes));
}

// Walks the slots from the first column, so the cost grows with c. In a row of text, number, text
// and date, the date in column 3 has index 1.
int ActionItemValues::otherIndex(int c) const
{
    int index = 0;
    for (int i = 0; i < c; ++i)
        if (kindOfSlot(slot(i)) == Other)
            ++index;
    return index;
}

quint32 ActionItemValues::startOf(int c, Kind k) const
{
    // With a 3-byte Latin-1 text before it, a UTF-16 text of two characters has 3 as the previous
    // end, starts at 4 and ends at 8.
    quint32 start = c > 0 ? endOfSlot(slot(c - 1)) : 0;
    if (k == Utf16)
        start = (start + 1u) & ~1u;
    return start;
}

ActionItemValues::Kind ActionItemValues::kind(int c) const
{
    if (c < 0 || c >= size())
        return Invalid;
    return kindOfSlot(slot(c));
}

ActionItemValues::Text ActionItemValues::text(int c) const
{
    // Left as it is for a column outside the row. Null texts and other values get their kind
    // below, but no address and a size of 0.
    Text t;
    if (c < 0 || c >= size())
        return t;
    const quint32 s = slot(c);
    const Kind k = kindOfSlot(s);
    t._kind = k;
    if (k == Latin1 || k == Utf16) {
        const quint32 start = startOf(c, k);
        const quint32 end = endOfSlot(s);
        t._data = texts() + start;
        t._size = int(end - start) / (k == Utf16 ? 2 : 1);
    }
    return t;
}

QVariant ActionItemValues::at(int c) const
{
    if (c < 0 || c >= size())
        return QVariant();
    const quint32 s = slot(c);
    switch (kindOfSlot(s)) {
    case NullText:
        // A valid QVariant holding a null string, unlike the invalid one for Invalid.
        return QVariant(QString());
    case Latin1:
        // Not null even when empty (the address is never null).
        return QVariant(text(c).toString());
    case Utf16: {
        const quint32 start = startOf(c, Utf16);
        return QVariant(QString(reinterpret_cast<const QChar *>(texts() + start), int(endOfSlot(s) - start) / 2));
    }
    case Other:
        return others()[otherIndex(c)];
    case Invalid:
    default:
        return QVariant();
    }
}

// Builds the whole row again and puts it in place of the old one, so copies sharing the old block
// keep their values. A Text taken from this row before the call must not be used after it.
void ActionItemValues::set(int c, const QVariant &value)
{
    const int n = size();
    if (c < 0 || c >= n)
        return;
    Builder b;
    b._kinds.reserve(n);
    b._ends.reserve(n);
    b._texts.reserve(int(header()->textBytes) + 16);
    const QVariant *o = others();
    int other = 0;
    for (int i = 0; i < n; ++i) {
        const Kind k = kindOfSlot(slot(i));
        if (i == c) {
            b.appendValue(value);
        } else if (k == Latin1 || k == Utf16) {
            const quint32 start = startOf(i, k);
            const char *bytes = texts() + start;
            const int size = int(endOfSlot(slot(i)) - start);
            // A new value of another length moves the texts behind it, so padding is worked out
            // afresh: a UTF-16 text at byte 4 behind 3 bytes of text moves to 6 when those become
            // 5.
            if (k == Utf16 && (b._texts.size() & 1))
                b._texts.append('\0');
            b._texts.append(bytes, size);
            b._kinds.append(k);
            b._ends.append(b._texts.size());
        } else if (k == Other) {
            b._others.append(o[other]);
            b._kinds.append(Other);
            b._ends.append(b._texts.size());
        } else {
            b._kinds.append(k);
            b._ends.append(b._texts.size());
        }
        // Counts the replaced column's old QVariant too, so that the later ones stay in step.
        if (k == Other)
            ++other;
    }
    *this = b.take();
}

QVector<QVariant> ActionItemValues::toVector() const
{
    QVector<QVariant> values;
    values.reserve(size());
    for (int c = 0; c < size(); ++c)
        values.append(at(c));
    return values;
}

QList<QVariant> ActionItemValues::toList() const
{
    QList<QVariant> values;
    values.reserve(size());
    for (int c = 0; c < size(); ++c)
        values.append(at(c));
    return values;
}

bool ActionItemValues::operator==(const ActionItemValues &other) const
{
    // Also covers two rows without a block, where both pointers are null.
    if (d == other.d)
        return true;
    const int n = size();
    if (n != other.size())
        return false;
    for (int c = 0; c < n; ++c) {
        const Text mine = text(c);
        const Text theirs = other.text(c);
        if (mine.isText() && theirs.isText()) {
            // A null and an empty text are equal, as QStrings are; a text
            // is kept as Latin-1 whenever it can be, so the kinds of two
            // equal texts are the same.
            if (mine._size != theirs._size || (mine._size && mine._kind != theirs._kind))
                return false;
            if (mine._size
                && memcmp(mine._data, theirs._data, size_t(mine._size) * (mine._kind == Utf16 ? 2u : 1u)) != 0)
                return false;
        } else if (at(c) != other.at(c)) {
            return false;
        }
    }
    return true;
}

int ActionItemValues::allocatedBytes() const
{
    // textOffset already covers header, slots and QVariants. Memory that the QVariants themselves
    // hold elsewhere is not counted.
    return d ? int(header()->textOffset + header()->textBytes) : 0;
}

// --- Text ---------------------------------------------------------------------------------

bool ActionItemValues::Text::contains(QChar ch) const
{
    // The range check matters because memchr looks at the low byte only: U+0141 would otherwise be
    // found as 0x41, the letter A.
    if (_kind == Latin1)
        return ch.unicode() < 0x100 && _size && memchr(_data, ch.unicode(), size_t(_size));
    if (_kind == Utf16)
        return utf16().contains(ch);
    return false;
}

int ActionItemValues::Text::toInt(bool *ok) const
{
    // Nine characters give at most 999999999, so the sum below cannot overflow an int.
    if (_kind == Latin1 && _size > 0 && _size <= 9) {
        // Plain digits (a sign before at most): the number at once.
        const char *p = static_cast<const char *>(_data);
        int i = p[0] == '-' ? 1 : 0;
        // A lone minus sign has no digits and goes on to QString::toInt(), as do texts with a plus
        // sign, a space or a letter.
        if (i < _size) {
            int value = 0;
            for (; i < _size; ++i) {
                if (p[i] < '0' || p[i] > '9')
                    break;
                value = value * 10 + (p[i] - '0');
            }
            if (i == _size) {
                if (ok)
                    *ok = true;
                return p[0] == '-' ? -value : value;
            }
        }
    }
    return toString().toInt(ok);
}

namespace {
// The texts of uid length made last on this thread, by a hash of their
// characters: the rows of a list repeat their project's and parent's uid,
// and what keeps a row's text (the work area's slots, a set of uids) then
// keeps one text for all of them, as when the rows held shared texts.
constexpr int kMadeTextsKept = 1024;
constexpr int kMadeTextMin = 24;
constexpr int kMadeTextMax = 128;
// A fixed table without chaining: a text whose hash falls on a taken place replaces the one there.
struct MadeTexts
{
    QString texts[kMadeTextsKept];
};
} // namespace

QString ActionItemValues::Text::toString() const
{
    switch (_kind) {
    case Latin1: {
        const char *chars = static_cast<const char *>(_data);
        if (_size < kMadeTextMin || _size > kMadeTextMax)
            return QString::fromLatin1(chars, _size);
        // One table per thread, so no lock is needed.
        static thread_local MadeTexts made;
        QString &kept = made.texts[qHashBits(chars, size_t(_size)) % kMadeTextsKept];
        // The hash only picks the place; comparing the characters keeps a clash from returning
        // another text. Strings handed out earlier are unaffected by the replacement, as QString
        // shares its data.
        if (kept.size() != _size || kept != latin1())
            kept = QString::fromLatin1(chars, _size);
        return kept;
    }
    case Utf16:
        return QString(static_cast<const QChar *>(_data), _size);
    default:
        return QString();
    }
}

// Sizes are in characters for both kinds, so they can be compared first. A column without a text
// has size 0 and equals an empty string here; isText() tells the two apart.
bool ActionItemValues::Text::operator==(const QString &other) const
{
    if (_size != other.size())
        return false;
    if (_kind == Latin1)
        return other == latin1();
    if (_kind == Utf16)
        return utf16() == QStringView(other);
    return true; // both empty
}
