#include "core/XAXmlLimits.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

XAXmlLimits::XAXmlLimits(int maxDepth, qint64 maxElements)
    : _maxDepth(maxDepth)
    , _maxElements(maxElements)
{
}

bool XAXmlLimits::step(const QXmlStreamReader &reader)
{
    if (!_reason.isEmpty())
        return false;
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        ++_depth;
        ++_elements;
        if (_depth > _maxDepth) {
            _reason = QCoreApplication::translate("XAXmlLimits",
                                                  "Its elements nest deeper than %1 levels (line %2).")
                          .arg(_maxDepth)
                          .arg(reader.lineNumber());
            return false;
        }
        if (_elements > _maxElements) {
            _reason = QCoreApplication::translate("XAXmlLimits", "It holds more than %1 elements.")
                          .arg(_maxElements);
            return false;
        }
        break;
    case QXmlStreamReader::EndElement:
        --_depth;
        break;
    case QXmlStreamReader::Invalid:
        _reason = QCoreApplication::translate("XAXmlLimits", "It is not well-formed XML: %1 (line %2, column %3).")
                      .arg(reader.errorString())
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber());
        return false;
    default:
        break;
    }
    return true;
}

bool XAXmlLimits::check(const QByteArray &xml, QString *reason, int maxDepth, qint64 maxElements)
{
    XAXmlLimits limits(maxDepth, maxElements);
    QXmlStreamReader reader(xml);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!limits.step(reader)) {
            if (reason)
                *reason = limits.reason();
            return false;
        }
        sawRoot |= reader.isStartElement();
    }
    if (!sawRoot) {
        if (reason)
            *reason = QCoreApplication::translate("XAXmlLimits", "It holds no XML element.");
        return false;
    }
    return true;
}
