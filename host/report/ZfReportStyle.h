#pragma once

#include <QChar>
#include <QColor>
#include <QString>

/// The look of a report's body, the same in both layouts: the report's own and Qt's rich text (sizes in points).
namespace ZfReportStyle {

inline const QString fontFamily = QStringLiteral("DejaVu Sans");
constexpr qreal bodySize = 9;
constexpr qreal headingSize[] = {bodySize, 13, 11, 10};  // by heading level; 0 is the body's
constexpr qreal cellPaddingX = 4.5;
constexpr qreal cellPaddingY = 1.5;
inline const QColor headerShade(0xe8, 0xe8, 0xe8);

/// The blanks of HTML text: a run of them reads as one space.
inline bool IsBlank(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f'; }

}  // namespace ZfReportStyle
