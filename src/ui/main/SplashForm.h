#pragma once
// The splash window shown while the program starts: the product, its version
// and years.  A click hides it; the main window frees it.

#include <QWidget>

class QLabel;

namespace wzk {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    // The version label and the place over the main window.
    void FormShow();
    void CloseIt() { hide(); }
    QLabel* VersionLabel() const { return m_version; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_version = nullptr;
    QLabel* m_info = nullptr;
};

}  // namespace wzk
