#pragma once
// Three small windows every part of the program may use: the about box, a
// one-line text input and a month calendar.  Each has one instance, made at
// first use, takes the system font and its texts from the language file and
// is centred over the main window when shown.

#include <QDialog>
#include <QLocale>

#include <optional>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace wzk {

// "Info über Wurzelkorb": logo, version, web site, mail address, copyright.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);

    // The web address shown for an interface language: the German site for
    // every German variant, else the international one.
    static QString WebAddress(int langId);
    static QString MailAddress();

    QLabel* VersionLabel() const { return m_version; }
    QLabel* WebLabel() const { return m_web; }
    QLabel* UsbImage() const { return m_usb; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadPictures();

    QLabel* m_image = nullptr;
    QLabel* m_usb = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_web = nullptr;
    QLabel* m_mail = nullptr;
    QLabel* m_copyright = nullptr;
};

// A one-line question: the caller sets the caption and a proposal, sets
// KeepText (else the field starts empty), shows it modally and reads Text()
// on Accepted.  OK is enabled only while the field is not empty.
class TInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(QWidget* parent = nullptr);

    bool KeepText = false;  // false after every closing
    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const { return m_text; }
    QPushButton* OkButton() const { return m_ok; }

    // Asks with the form; nullopt when cancelled.
    static std::optional<QString> Ask(const QString& caption, const QString& proposal);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QLineEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// "Kalender": today's month, browsed by month list and year box.
class TKalenderForm : public QDialog {
    Q_OBJECT
public:
    explicit TKalenderForm(QWidget* parent = nullptr);

    QComboBox* MonthList() const { return m_month; }
    QSpinBox* YearBox() const { return m_year; }
    QCalendarWidget* Calendar() const { return m_calendar; }

    // The calendar's first day of the week for the locale's (Monday .. Sunday).
    static Qt::DayOfWeek FirstDayOfWeek(const QLocale& locale);

    void MonatCBChange();
    void JahrSEChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetDay(int year, int month, int day);

    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_ok = nullptr;
};

TInfoForm& InfoForm();
TInputForm& InputForm();
TKalenderForm& KalenderForm();

}  // namespace wzk
