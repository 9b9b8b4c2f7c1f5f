#pragma once
// The values of one task row in one compact block (lists hold up to 100,000
// rows). A row reads like a QVector<QVariant> (size(), at(c), operator[],
// iteration) and gives each value back as the QVariant it was given:
// - a text is kept as Latin-1 (one byte a character) when every character
//   fits, else as its UTF-16 units as they are (lone surrogates included);
// - a null text, an invalid value and an empty text keep what they are;
// - any other value (a number, a date, a value of a type of its own) is
//   kept as a QVariant beside the texts.
// One allocation a row: a small header, one slot a column (its kind and the
// end of its text), the other values, then the texts one after the other.
// A text is made on read (at(c)); text(c) gives a view of it in place.
// Copies share the block (as QVector's do); setting a value makes the
// block anew (edits are rare, reads many).
#include <QAtomicInt>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

class ActionItemValues
{
public:
    // How a column's value is kept.
    enum Kind : quint8 { Invalid = 0, NullText = 1, Latin1 = 2, Utf16 = 3, Other = 4 };

    ActionItemValues() noexcept = default;
    // n invalid values (as QVector<QVariant>(n)).
    explicit ActionItemValues(int n);
    ActionItemValues(const QVector<QVariant> &values);
    ActionItemValues(const QList<QVariant> &values);
    ActionItemValues(std::initializer_list<QVariant> values);
    ActionItemValues(const ActionItemValues &other);
    ActionItemValues(ActionItemValues &&other) noexcept : d(other.d) { other.d = nullptr; }
    ActionItemValues &operator=(const ActionItemValues &other);
    // Whether the two share one block (a copy not set since).
    bool isSharedWith(const ActionItemValues &other) const { return d && d == other.d; }
    ActionItemValues &operator=(ActionItemValues &&other) noexcept
    {
        qSwap(d, other.d);
        return *this;
    }
    ~ActionItemValues();

    int size() const { return d ? header()->columns : 0; }
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }

    // The value of column c, made as the QVariant that was set; an invalid
    // QVariant outside the columns.
    QVariant at(int c) const;
    QVariant value(int c) const { return at(c); }
    QVariant operator[](int c) const { return at(c); }
    // Replaces the value of column c (an existing column; others are ignored).
    void set(int c, const QVariant &value);

    // A column's text in place (valid until the row changes or goes).
    class Text
    {
    public:
        // Whether the column holds a text (null or not); false for an
        // invalid value and for a value of another type.
        bool isText() const { return _kind == NullText || _kind == Latin1 || _kind == Utf16; }
        bool isNull() const { return _kind != Latin1 && _kind != Utf16; }
        bool isEmpty() const { return _size == 0; }
        int size() const { return _size; }
        bool isLatin1() const { return _kind == Latin1; }
        QLatin1String latin1() const { return QLatin1String(static_cast<const char *>(_data), _kind == Latin1 ? _size : 0); }
        QStringView utf16() const
        {
            return _kind == Utf16 ? QStringView(static_cast<const QChar *>(_data), _size) : QStringView();
        }
        // The address of the characters (for a prefetch).
        const void *data() const { return _data; }
        bool contains(QChar ch) const;
        // As QString::toInt (base 10), without making the text where it is
        // plain digits.
        int toInt(bool *ok = nullptr) const;
        QString toString() const;
        bool operator==(const QString &other) const;
        bool operator!=(const QString &other) const { return !(*this == other); }

    private:
        friend class ActionItemValues;
        const void *_data = nullptr;
        int _size = 0;
        quint8 _kind = Invalid;
    };
    Text text(int c) const;
    Kind kind(int c) const;

    // A writable place in the row (row[c] = value).
    class Ref
    {
    public:
        Ref(ActionItemValues &row, int c) : _row(row), _c(c) {}
        Ref &operator=(const QVariant &value)
        {
            _row.set(_c, value);
            return *this;
        }
        Ref &operator=(const Ref &other) { return *this = other.value(); }
        operator QVariant() const { return value(); }
        QVariant value() const { return _row.at(_c); }
        QString toString() const { return value().toString(); }
        int toInt(bool *ok = nullptr) const { return value().toInt(ok); }
        bool isNull() const { return value().isNull(); }
        bool isValid() const { return value().isValid(); }
        QVariant::Type type() const { return value().type(); }

    private:
        ActionItemValues &_row;
        int _c;
    };
    Ref operator[](int c) { return Ref(*this, c); }

    // Reading the values in order (for (QVariant v : row)).
    class const_iterator
    {
    public:
        const_iterator(const ActionItemValues *row, int c) : _row(row), _c(c) {}
        QVariant operator*() const { return _row->at(_c); }
        const_iterator &operator++()
        {
            ++_c;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return _c != other._c; }
        bool operator==(const const_iterator &other) const { return _c == other._c; }

    private:
        const ActionItemValues *_row;
        int _c;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    QVector<QVariant> toVector() const;
    QList<QVariant> toList() const;

    // Equal as QVector<QVariant>s holding the same values are equal.
    bool operator==(const ActionItemValues &other) const;
    bool operator!=(const ActionItemValues &other) const { return !(*this == other); }

    // The bytes the row holds on the heap (its block), for measurements.
    int allocatedBytes() const;
    // The block, for a prefetch (null for an empty row).
    const void *blockAddress() const { return d; }

    // Makes rows one value after the other, reused from row to row (the
    // row reader builds rows straight from the statement's bytes).
    class Builder
    {
    public:
        void clear();
        void appendInvalid();
        void appendNullText();
        // Latin-1 characters (bytes as they are).
        void appendLatin1(const char *chars, int size);
        // UTF-8 bytes, decoded as QString::fromUtf8 decodes them.
        void appendUtf8(const char *bytes, int size);
        void appendText(const QString &text);
        void appendValue(const QVariant &value);
        int size() const { return _kinds.size(); }
        ActionItemValues take() const;

    private:
        friend class ActionItemValues;
        QVector<quint8> _kinds;
        QVector<int> _ends;
        QByteArray _texts;
        QVector<QVariant> _others;
    };

private:
    struct Header {
        QAtomicInt ref;
        quint16 columns;
        quint16 others;
        quint32 textBytes; // from 2^13 on, slots of 32 bits (else 16)
        quint32 textOffset;
    };
    static bool isWide(quint32 textBytes) { return textBytes >= (1u << kNarrowShift); }
    // A slot: the kind in the top three bits, the end of the text below.
    static constexpr int kNarrowShift = 13;
    static constexpr int kWideShift = 29;

    Header *header() const { return reinterpret_cast<Header *>(d); }
    quint32 slot(int c) const
    {
        const char *table = d + sizeof(Header);
        return isWide(header()->textBytes) ? reinterpret_cast<const quint32 *>(table)[c]
                              : reinterpret_cast<const quint16 *>(table)[c];
    }
    Kind kindOfSlot(quint32 s) const { return Kind(s >> (isWide(header()->textBytes) ? kWideShift : kNarrowShift)); }
    quint32 endOfSlot(quint32 s) const
    {
        return s & ((1u << (isWide(header()->textBytes) ? kWideShift : kNarrowShift)) - 1);
    }
    // Where column c's text starts in the texts (a UTF-16 text on an even byte).
    quint32 startOf(int c, Kind k) const;
    const char *texts() const { return d + header()->textOffset; }
    QVariant *others() const;
    // The index among the other values of column c (kind Other).
    int otherIndex(int c) const;
    void release();

    char *d = nullptr;
};

Q_DECLARE_TYPEINFO(ActionItemValues, Q_MOVABLE_TYPE);
