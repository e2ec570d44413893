#pragma once
// A place of limited width that a text must fit into: a window control, a
// chart box.  The model only needs its width and how wide a text comes out
// in its font, so widgets and charts hand in an adapter.

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace wzk {

class TextFitControl {
public:
    virtual ~TextFitControl() = default;
    virtual int Width() const = 0;                         // available pixels
    virtual int TextWidth(const QString& text) const = 0;  // rendered width in its font
};

// The usual adapter: a font and a width (a widget passes font() and width()).
class FontTextFitControl final : public TextFitControl {
public:
    FontTextFitControl(const QFont& font, int width) : m_metrics(font), m_width(width) {}
    int Width() const override { return m_width; }
    int TextWidth(const QString& text) const override { return m_metrics.horizontalAdvance(text); }

private:
    QFontMetrics m_metrics;
    int m_width;
};

int GetTextWidth(const TextFitControl& control, const QString& text);
// Unchanged when empty or fitting; else shortened from the end until the
// text followed by "..." fits (or nothing is left), then "..." appended.
QString FitTextWithEllipsis(const TextFitControl& control, const QString& text, int width);

}  // namespace wzk
