/*
 * Holds three small dialogs: program information, a one-line text question and a calendar. Their
 * constructors build the widgets once, and showEvent brings the changeable content up to date at
 * every showing, so an instance can be used again. The text question carries a proposal into the
 * next showing through KeepText, which is dropped on closing. In the calendar, the month and year
 * boxes and the day view meet in SetDay. The accessors at the end supply the instances, and
 * TInputForm::Ask works on the one from InputForm().
 */
#include "ui/widgets/SmallForms.h"
#include "ui/editor/EditorWidgets.h"

#include "base/Product.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ImageData.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wzk {

namespace {

const char* const kSupportMail = "support@wurzelkorb.de";

// Uses the size without the window frame, so title bar and borders are not counted.
void Centre(QWidget* w) { w->move(GetCenteredLeft(w->width()), GetCenteredTop(w->height())); }

}  // namespace

// ---- about box ---------------------------------------------------------------------

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Info über ") + ProductName());
    setProperty("HelpContext", 486);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    setFont(f);

    auto* panel = Named(new QFrame(this), "Panel1");
    panel->setFrameShape(QFrame::Box);
    // A child frame does not paint its own background unless told to. White and black are fixed
    // here so that the panel looks the same under a dark colour scheme.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(pal);
    auto* p = new QVBoxLayout(panel);
    m_image = Named(new QLabel, "Image");
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFixedHeight(100);
    p->addWidget(m_image);
    m_usb = Named(new QLabel, "USBImage");
    m_usb->setAlignment(Qt::AlignRight);
    p->addWidget(m_usb);
    m_version = Named(new QLabel, "_VersionLabel");
    m_version->setAlignment(Qt::AlignCenter);
    p->addWidget(m_version);
    auto line = [p](const char* name) {
        auto* bevel = Named(new QFrame, name);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        p->addWidget(bevel);
    };
    line("Bevel1");
    auto* webCaption = Named(new QLabel(QStringLiteral("Webseite")), "Label2");
    webCaption->setAlignment(Qt::AlignCenter);
    p->addWidget(webCaption);
    m_web = Named(new QLabel, "_WebLabel1");
    m_web->setAlignment(Qt::AlignCenter);
    m_web->setOpenExternalLinks(true);
    m_web->setCursor(Qt::PointingHandCursor);
    p->addWidget(m_web);
    auto* mailCaption = Named(new QLabel(QStringLiteral("E-Mail")), "Label3");
    mailCaption->setAlignment(Qt::AlignCenter);
    p->addWidget(mailCaption);
    m_mail = Named(new QLabel, "_WebLabel2");
    m_mail->setAlignment(Qt::AlignCenter);
    m_mail->setOpenExternalLinks(true);
    m_mail->setCursor(Qt::PointingHandCursor);
    // One arg() call fills both places, since it replaces every occurrence of the lowest-numbered
    // marker: the link target and the visible text.
    m_mail->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(MailAddress()));
    p->addWidget(m_mail);
    line("Bevel2");
    m_copyright = Named(new QLabel(QStringLiteral("Copyright ©")), "_Copyright");
    m_copyright->setAlignment(Qt::AlignCenter);
    p->addWidget(m_copyright);

    auto* ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(444, 337);

    ApplyFormFont(this);
    ApplyFormTexts(this);
    // Appended after ApplyFormTexts, so that the years and the product name follow whatever
    // caption that call leaves in the label. Running this line again would append them a second
    // time, which is why it is not in showEvent.
    m_copyright->setText(m_copyright->text() + u' ' + CopyrightYearsText() + u' ' + ProductName());
    m_usb->setVisible(IsPortableMode());
}

QString TInfoForm::WebAddress(int langId)
{
    return MakerWebSite(langId);
}

QString TInfoForm::MailAddress() { return QString::fromLatin1(kSupportMail); }

// The web address and the word for "Version" depend on the interface language, so they are fetched
// at every showing and not in the constructor.
void TInfoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QString site = WebAddress(UiLangID());
    m_web->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(site));
    m_version->setText(ProgramVersionLine(TranslateKey(QStringLiteral("Version"))));
    m_usb->setVisible(IsPortableMode());
    LoadPictures();
    Centre(this);
}

void TInfoForm::LoadPictures()
{
    m_image->setPixmap(TImageData::Picture(QStringLiteral("ic"), QStringLiteral("Wurzelkorb-Text 868x184 - transparent"),
                                           QSize(412, 88)));
    m_usb->setPixmap(TImageData::Picture(QStringLiteral("ic"), QStringLiteral("Vista-usb - portable "), QSize(150, 24)));
}

// ---- text input ----------------------------------------------------------------------

TInputForm::TInputForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputForm"));
    setWindowTitle(QStringLiteral("_Titel"));
    m_text = Named(new QLineEdit, "_Text");
    m_ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    m_ok->setDefault(true);
    m_cancel = Named(new QPushButton(QStringLiteral("&Abbrechen")), "Abbruch");
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // blanks count as text
    connect(m_text, &QLineEdit::textChanged, this, [this](const QString& t) { m_ok->setEnabled(!t.isEmpty()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(414, 81);
    ApplyFormFont(this);
    ApplyFormTexts(this);
}

QString TInputForm::Text() const { return m_text->text(); }
void TInputForm::SetText(const QString& text) { m_text->setText(text); }

// Empties the field unless KeepText was set for this showing. A caller that wants its SetText to
// be seen must therefore set KeepText before the dialog is shown.
void TInputForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Centre(this);
    if (!KeepText)
        m_text->clear();
    m_text->setFocus();
    // Set explicitly because textChanged is not sent when the text stays the same: clearing a
    // field that is already empty would leave OK enabled.
    m_ok->setEnabled(!m_text->text().isEmpty());
}

// OK, Cancel, Escape and the title bar all end here, so KeepText holds for one showing and the
// next one starts empty unless it is set again.
void TInputForm::done(int result)
{
    KeepText = false;
    QDialog::done(result);
}

// Returns no value on cancel. An accepted answer has at least one character, because OK is
// disabled while the field is empty, but it may consist of blanks.
std::optional<QString> TInputForm::Ask(const QString& caption, const QString& proposal)
{
    TInputForm& f = InputForm();
    f.setWindowTitle(caption);
    f.SetText(proposal);
    f.KeepText = true;
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    // Reading after exec() works because closing leaves the field alone; it is cleared at the next
    // showing.
    return f.Text();
}

// ---- calendar ------------------------------------------------------------------------

TKalenderForm::TKalenderForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KalenderForm"));
    setWindowTitle(QStringLiteral("Kalender"));
    setProperty("HelpContext", 464);
    m_month = Named(new QComboBox, "MonatCB");
    m_month->addItems({QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"), QStringLiteral("April"),
                       QStringLiteral("Mai"), QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("August"),
                       QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
                       QStringLiteral("Dezember")});
    m_month->setMaxVisibleItems(12);
    m_month->setFixedWidth(216);
    m_year = Named(new QSpinBox, "JahrSE");
    m_year->setRange(1, 3000);
    m_year->setFixedWidth(123);
    m_calendar = Named(new QCalendarWidget, "CalView");
    // The month and year boxes above take the place of the built-in navigation bar.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_ok = Named(new QPushButton(QStringLiteral("&OK")), "OK");
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // activated is sent for a choice by the user, not for setCurrentIndex, so filling the box in
    // showEvent does not call the handler. valueChanged of the year box is sent in both cases.
    connect(m_month, &QComboBox::activated, this, &TKalenderForm::MonatCBChange);
    connect(m_year, &QSpinBox::valueChanged, this, &TKalenderForm::JahrSEChange);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_month);
    top->addWidget(m_year);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(m_calendar, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    layout->addLayout(bottom);
    resize(362, 264);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    setFont(f);
    ApplyFormFont(this);
    ApplyFormTexts(this);
}

Qt::DayOfWeek TKalenderForm::FirstDayOfWeek(const QLocale& locale) { return locale.firstDayOfWeek(); }

// Each showing starts at today's date; a day selected earlier is not kept.
void TKalenderForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Centre(this);
    m_calendar->setFirstDayOfWeek(FirstDayOfWeek(QLocale()));
    const QDate today = QDate::currentDate();
    // Without the blocker, setValue would run JahrSEChange on the date left from the previous
    // showing before today is set. It lasts until the function ends.
    const QSignalBlocker block(m_year);
    // The box counts months from 0, QDate from 1.
    m_month->setCurrentIndex(today.month() - 1);
    m_year->setValue(today.year());
    SetDay(today.year(), today.month(), today.day());
    m_ok->setFocus();
}

// Selects a date and turns the view to its month, leaving the two boxes as they are. A day past
// the month's end is cut to its last day: 2023, 2, 30 gives 28 February.
void TKalenderForm::SetDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;  // a year the calendar refuses changes nothing
    m_calendar->setSelectedDate(QDate(year, month, qMin(day, first.daysInMonth())));
    m_calendar->setCurrentPage(year, month);
}

// A new month keeps the day, but never beyond the 28th.
void TKalenderForm::MonatCBChange()
{
    const QDate d = m_calendar->selectedDate();
    // From 31 January, choosing February gives index 1, month 2 and day 28. Going back to January
    // stays on the 28th, as the earlier day is not remembered.
    SetDay(d.year(), m_month->currentIndex() + 1, qMin(d.day(), 28));
}

// Keeps the month and applies the same limit as the month box, so 29 February 2024 becomes 28
// February in any other year, leap year or not.
void TKalenderForm::JahrSEChange()
{
    const QDate d = m_calendar->selectedDate();
    SetDay(m_year->value(), d.month(), qMin(d.day(), 28));
}

namespace {

template <typename F> F& Instance() { return MainWindowDialog<F>(); }

}  // namespace

TInfoForm& InfoForm() { return Instance<TInfoForm>(); }
TInputForm& InputForm() { return Instance<TInputForm>(); }
TKalenderForm& KalenderForm() { return Instance<TKalenderForm>(); }

}  // namespace wzk
