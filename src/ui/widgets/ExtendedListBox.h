#pragma once
// A list whose rows may carry a small push button at their left or right
// end, with alternating row colours, a highlight colour of its own and a
// hint per row or per button that follows the mouse.  The person editor
// lists relatives in it; a click on a row's button and a click elsewhere in
// the row run different commands (IsOnButton tells them apart).

#include <QColor>
#include <QListWidget>
#include <QVariant>

#include <functional>

class QLabel;

namespace wzk {

enum class TButtonOrientation { Left, Right, None };

class TExtendedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TExtendedListBox(QWidget* parent = nullptr);
    ~TExtendedListBox() override;

    // Row geometry: the button and the text of a row.
    struct TRowGeometry {
        QRect button;  // empty without buttons
        QRect text;
    };
    static TRowGeometry RowGeometry(const QRect& row, TButtonOrientation orientation, int buttonWidth, int buttonMargin,
                                    int textMargin);
    TRowGeometry RowGeometry(const QRect& row) const;
    // A row's rectangle in the viewport: always as wide as the list.
    QRect RowRect(int row) const;

    bool AlternatingRowColors() const { return m_alternating; }
    void SetAlternatingRowColors(bool on) { Set(m_alternating, on); }
    QColor AlternatingColor() const { return m_alternatingColor; }
    void SetAlternatingColor(const QColor& c) { Set(m_alternatingColor, c); }
    QColor HighlightColor() const { return m_highlightColor; }
    void SetHighlightColor(const QColor& c) { Set(m_highlightColor, c); }
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool on) { Set(m_hideSelection, on); }
    QString ButtonText() const { return m_buttonText; }
    void SetButtonText(const QString& t) { Set(m_buttonText, t); }
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int w) { Set(m_buttonWidth, w); }
    int HorizontalTextMargin() const { return m_textMargin; }
    void SetHorizontalTextMargin(int m) { Set(m_textMargin, m); }
    int ButtonMargin() const { return m_buttonMargin; }
    void SetButtonMargin(int m) { Set(m_buttonMargin, m); }
    TButtonOrientation ButtonOrientation() const { return m_orientation; }
    void SetButtonOrientation(TButtonOrientation o);
    QIcon ButtonImage() const { return m_image; }
    void SetButtonImage(const QIcon& image) { m_image = image, viewport()->update(); }
    Qt::CursorShape ButtonCursor = Qt::PointingHandCursor;
    Qt::CursorShape ListCursor = Qt::ArrowCursor;
    QString ButtonHint;
    QString ListHint;
    // Hint texts of a row (index, the object stored with the row).
    std::function<QString(TExtendedListBox*, int, const QVariant&)> OnListGetHintText;
    std::function<QString(TExtendedListBox*, int, const QVariant&)> OnButtonGetHintText;

    // The mouse is over the button of a row.
    bool IsOnButton() const { return m_onButton; }
    // The row whose hint is shown, -1 for none.
    int HintRow() const { return m_hintRow; }
    QLabel* HintWindow() const { return m_hint; }
    // The hint window's size for a text: widest line + 7, line heights + 2;
    // a CR LF pair counts two line breaks.
    static QSize HintSize(const QString& text, const QFontMetrics& metrics);

    // Same as moving the mouse to a point of the viewport.
    void MouseMovedTo(const QPoint& pos);

signals:
    void ButtonClicked(int row);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    template <typename T> void Set(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            viewport()->update();
        }
    }
    void HideHint();

    friend class TExtendedListDelegate;
    bool m_alternating = true;
    QColor m_alternatingColor;
    QColor m_highlightColor;
    bool m_hideSelection = false;
    QString m_buttonText = QStringLiteral("...");
    int m_buttonWidth = 60;
    int m_textMargin = 5;
    int m_buttonMargin = 5;
    TButtonOrientation m_orientation = TButtonOrientation::Left;
    QIcon m_image;
    bool m_onButton = false;
    int m_hintRow = -1;
    QLabel* m_hint = nullptr;
};

}  // namespace wzk
