#pragma once
// The splash window shown while the program starts: the product, its version
// and years, the portable badge.  A click hides it; the main window frees it.

#include <QWidget>

class QLabel;

namespace wzk {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    // The version label and the place: centred over the main window where
    // it is placed, shown or not.
    void FormShow();
    void CloseIt() { hide(); }
    QLabel* VersionLabel() const { return m_version; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_version = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_usb = nullptr;
};

}  // namespace wzk
