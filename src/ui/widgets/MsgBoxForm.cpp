/*
 * Runs the program's message box as one reusable dialog whose layout is worked out anew at each
 * showing. A Setup method stores kind, text and default choice, exec opens the dialog, and
 * showEvent calls FormShow, which sizes the panels to the text and picks the buttons. Each button
 * ends the dialog through done with its own result code, and done then clears the settings meant
 * for a single showing. Setup therefore has to come before each exec.
 */
#include "ui/widgets/MsgBoxForm.h"

#include "core/CoreGlobals.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace wzk {

namespace {

// The pixel values fit together: Yes ends at 245 + 81 = 326, 9 before the right button, which ends
// at 335 + 81 = 416. The text panel ends there too (53 + 363), 8 short of the client width.
constexpr int kClientWidth = 424;
constexpr int kTextLeft = 53;
constexpr int kTextWidth = 363;
constexpr int kTextBorder = 12;
constexpr int kIconPanelWidth = 52;
constexpr int kIconTop = 10;
constexpr int kMsgIconSize = 32;
constexpr int kOptionTop = 9;
constexpr int kPanel2Height = 33;
constexpr int kPanel3Height = 37;
constexpr int kButtonWidth = 81;
constexpr int kButtonHeight = 27;
constexpr int kYesLeft = 245;
constexpr int kRightLeft = 335;

QFrame* Panel(QWidget* parent, const char* name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

QPushButton* DialogButton(QWidget* parent, const char* name, const QString& text, int left, int result, TMsgBoxForm* form)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 0, kButtonWidth, kButtonHeight);
    // Without this, Qt would make whichever button has the focus the default one; so the default
    // stays where FormShow put it.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, form, [form, result] { form->done(result); });
    return b;
}

}  // namespace

TMsgBoxForm::TMsgBoxForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgBoxForm"));
    setWindowTitle(QStringLiteral("Info"));
    setFixedWidth(kClientWidth);

    m_textPanel = Panel(this, "TextPanel");
    m_textPanel->setGeometry(kTextLeft, 0, kTextWidth, 42);
    m_msgText = new QLabel(m_textPanel);
    m_msgText->setObjectName(QStringLiteral("_MsgText"));
    m_msgText->setWordWrap(true);
    // Plain text shows characters such as "<" in file names or messages literally instead of
    // reading them as markup.
    m_msgText->setTextFormat(Qt::PlainText);
    m_msgText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_msgText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_msgText->move(kTextBorder, kTextBorder);

    m_iconPanel = Panel(this, "IconPanel");
    m_iconPanel->setGeometry(0, 0, kIconPanelWidth, 42);
    m_icon = new QLabel(m_iconPanel);
    m_icon->setObjectName(QStringLiteral("IconPaintBox"));
    m_icon->setGeometry(kIconTop, kIconTop, kMsgIconSize, kMsgIconSize);
    m_icon->setScaledContents(true);

    m_panel2 = Panel(this, "Panel2");
    m_bevel = new QFrame(m_panel2);
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_bevel->setGeometry(11, 0, 394, 2);
    m_msgOption = new QCheckBox(QStringLiteral("immer anzeigen"), m_panel2);
    m_msgOption->setObjectName(QStringLiteral("MsgOption"));
    m_msgOption->move(12, kOptionTop);

    m_panel3 = Panel(this, "Panel3");
    m_yes = DialogButton(m_panel3, "MsgBoxYes", QStringLiteral("&Ja"), kYesLeft, IDYES, this);
    m_no = DialogButton(m_panel3, "MsgBoxNo", QStringLiteral("&Nein"), kRightLeft, IDNO, this);
    m_ok = DialogButton(m_panel3, "MsgBoxOK", QStringLiteral("&OK"), kRightLeft, IDOK, this);
    m_cancel = DialogButton(m_panel3, "MsgBoxCancel", QStringLiteral("Abbrechen"), kRightLeft, IDCANCEL, this);

    // The text area takes the colour of button highlights, the button area
    // keeps the window colour, as message boxes of the desktop do.
    for (QWidget* w : {static_cast<QWidget*>(m_textPanel), static_cast<QWidget*>(m_iconPanel)}) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Light));
        w->setPalette(p);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_panel2), static_cast<QWidget*>(m_panel3)})
        w->setAutoFillBackground(true);

    // The starting height is 42 + 33 + 37 = 112. FormShow subtracts the same parts from the
    // current height, so these numbers must agree with the panel heights set above.
    resize(kClientWidth, 42 + kPanel2Height + kPanel3Height);
    ApplyFormFont(this);
    m_msgText->adjustSize();
    TranslateForm(this);
}

void TMsgBoxForm::SetupEx(bool showAlways, int kind, const QString& text, bool okCancel)
{
    // okCancel only matters for the kind Question; other kinds show OK alone.
    m_okCancel = okCancel;
    m_msgOption->setChecked(showAlways);
    m_kind = kind;
    m_msgText->setText(text);
    m_defaultChoice = StandardDefault;
}

void TMsgBoxForm::Setup(bool showAlways, int kind, const QString& text) { SetupEx(showAlways, kind, text, false); }
void TMsgBoxForm::SetupInfo(bool showAlways, const QString& text) { Setup(showAlways, Notice, text); }
void TMsgBoxForm::SetupQuestion(bool showAlways, const QString& text) { Setup(showAlways, Question, text); }

void TMsgBoxForm::SetupQuestionDefault(bool showAlways, const QString& text, int defaultChoice)
{
    // Setup resets the default choice, so the wanted one can only be set after it.
    Setup(showAlways, Question, text);
    m_defaultChoice = defaultChoice;
}

bool TMsgBoxForm::GetShowAlways() const { return m_msgOption->isChecked(); }

QString TMsgBoxForm::MessageText() const { return m_msgText->text(); }

void TMsgBoxForm::SetHelpContext(int context)
{
    m_helpContext = context;
    // Changing window flags hides a visible window in Qt, so an open box keeps its flags and only
    // the number is stored.
    if (!isVisible())
        setWindowFlag(Qt::WindowContextHelpButtonHint, context > 0);
}

int TMsgBoxForm::exec()
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, m_helpContext > 0);
    setProperty("HelpContext", m_helpContext);
    return QDialog::exec();
}

void TMsgBoxForm::showEvent(QShowEvent* event)
{
    // The layout is done before the base class handles the event, so focus and default button are
    // already chosen.
    FormShow();
    QDialog::showEvent(event);
}

void TMsgBoxForm::FormShow()
{
    // The box's caption may have changed language since it was first sized.
    m_msgOption->adjustSize();
    // 1. What lies outside the panels, measured before anything changes.
    const int other = height() - qMax(m_textPanel->height(), m_iconPanel->height()) - kPanel2Height - kPanel3Height;

    // 2.-4. The trimmed text, at least two lines high.
    const int labelWidth = kTextWidth - 2 * kTextBorder;
    QString text = coretext::TrimControl(m_msgText->text() + u' ');
    auto labelHeight = [&] { return m_msgText->heightForWidth(labelWidth); };
    m_msgText->setText(text);
    // Each pass adds a line and so raises the height, which ends the loop. The padded text is what
    // MessageText returns afterwards.
    while (labelHeight() < 20) {
        text += QStringLiteral("\n ");
        m_msgText->setText(text);
    }
    m_msgText->setGeometry(kTextBorder, kTextBorder, labelWidth, labelHeight());
    const int textPanelHeight = labelHeight() + 2 * kTextBorder;

    // 5.-6. The icon panel and the window follow the text.
    const int iconPanelHeight = qMax(textPanelHeight, kIconTop + kMsgIconSize + kOptionTop);
    const int clientHeight = iconPanelHeight + kPanel2Height + kPanel3Height + other;
    m_textPanel->setGeometry(kTextLeft, 0, kTextWidth, iconPanelHeight);
    m_iconPanel->setGeometry(0, 0, kIconPanelWidth, iconPanelHeight);
    m_panel2->setGeometry(0, clientHeight - kPanel3Height - kPanel2Height, kClientWidth, kPanel2Height);
    m_panel3->setGeometry(0, clientHeight - kPanel3Height, kClientWidth, kPanel3Height);
    m_bevel->setGeometry(0, 0, kClientWidth, 2);  // a full-width separator
    setFixedHeight(clientHeight);

    // 7.-8. The buttons of the kind.
    for (QPushButton* b : {m_yes, m_no, m_ok, m_cancel}) {
        // The form is reused, so buttons and default of the last showing have to be cleared first.
        b->hide();
        b->setDefault(false);
    }
    m_cancelButton = nullptr;
    QPushButton* defaultButton = nullptr;
    // OK stands at the right when alone and at the left beside Cancel, so it is moved in both
    // cases. m_cancelButton is what Escape clicks: OK, Cancel or No. Unless chosen otherwise, the
    // default is OK beside Cancel but No beside Yes.
    if (m_kind != Question) {
        m_ok->move(kRightLeft, 0);
        m_ok->show();
        m_cancelButton = m_ok;
        defaultButton = m_ok;
    } else if (m_okCancel) {
        m_ok->move(kYesLeft, 0);
        m_ok->show();
        m_cancel->show();
        m_cancelButton = m_cancel;
        defaultButton = m_defaultChoice == CancelDefault ? m_cancel : m_ok;
    } else {
        m_yes->show();
        m_no->show();
        m_cancelButton = m_no;
        defaultButton = m_defaultChoice == YesDefault ? m_yes : m_no;
    }
    defaultButton->setDefault(true);
    defaultButton->setFocus();

    // 9. Question icon for Yes/No, information icon otherwise.
    const bool question = m_kind == Question && !m_okCancel;
    const QIcon icon = style()->standardIcon(question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation);
    if (!icon.isNull())
        m_icon->setPixmap(icon.pixmap(kMsgIconSize, kMsgIconSize));
    m_icon->setProperty("iconKind", question ? QStringLiteral("question") : QStringLiteral("information"));

    // 11. Centred over the main window or the screen.
    move(GetCenteredLeft(frameGeometry().width()), GetCenteredTop(frameGeometry().height()));
}

void TMsgBoxForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject and thus IDCANCEL; clicking the button instead
    // yields IDNO in a Yes/No box and IDOK in a notice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_cancelButton)
            m_cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing the window from its title bar ends here, so even a Yes/No box can return IDCANCEL;
// callers should compare with the answer they need.
void TMsgBoxForm::reject() { done(IDCANCEL); }

void TMsgBoxForm::done(int result)
{
    // The base class hides the dialog first, so the flag change at the end meets a closed window.
    // The check box is left alone so that GetShowAlways can be read after exec.
    QDialog::done(result);
    // Closing resets what one showing may set; kind, text and check box stay.
    m_yes->setDefault(false);
    m_no->setDefault(true);
    m_defaultChoice = StandardDefault;
    m_helpContext = 0;
    m_okCancel = false;
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TMsgBoxForm& MsgBoxForm()
{
    // Built at the first call, which needs a running QApplication. The post routine deletes the
    // form while the application object is being destroyed, as widgets must not outlive it; the
    // function must not be called after that.
    static TMsgBoxForm* form = [] {
        auto* f = new TMsgBoxForm;
        qAddPostRoutine([] { delete &MsgBoxForm(); });
        return f;
    }();
    return *form;
}

}  // namespace wzk
