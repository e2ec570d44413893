/*
 * Leafs through the pictures of a list of persons as if they were one long series. Run fills the
 * person list and blocks in exec(); showEvent then selects the first row and shows the position
 * handed in. Moving to another person first sets the row and ShownPerson, then calls
 * ShowPictureAt, which derives the buttons, the title, shownPath_ and the image from them. A click
 * on the picture opens shownPath_. While the window is visible, a filter on the whole application
 * also turns the mouse's back and forward buttons into page turns.
 */
#include "ui/managers/PicViewForm.h"

#include "core/Media.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "platform/Pictures.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "ui/main/MainCommandsOther.h"
#include "ui/widgets/FormSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Holds the row's TPerson pointer as void*; PersonAt must cast it back to the same type.
constexpr int kViewerPersonRole = Qt::UserRole + 21;

QPushButton* ViewerButton(const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

std::function<bool(const QString&)> TPicViewForm::OpenAddress = [](const QString& a) { return OpenUrlOrFile(a); };

TPicViewForm& PicViewForm() { return MainWindowDialog<TPicViewForm>(); }

TPicViewForm::TPicViewForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PicViewForm"));
    setProperty("HelpContext", 462);
    // The form holds bare pointers to persons it does not own. Setting them to null sends
    // ShowPictureAt down its no-person path.
    ForgetPersonsWithData(this, [this] { ShownPerson = ChosenPerson = nullptr; });
    setWindowTitle(QStringLiteral("Bilder"));
    menuPanel_ = new QWidget;
    menuPanel_->setObjectName(QStringLiteral("MenuPanel"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("PersList"));
    go_ = ViewerButton("GoButton", "Gehe zu ...");
    auto* menu = new QVBoxLayout(menuPanel_);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->addWidget(list_, 1);
    menu->addWidget(go_);

    picturePanel_ = new QWidget;
    picturePanel_->setObjectName(QStringLiteral("PicturePanel"));
    // A plain child widget does not paint its palette's background by itself; without this the
    // white or grey set in ShowPictureAt would not show.
    picturePanel_->setAutoFillBackground(true);
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("BigPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumSize(200, 150);
    // With any other policy the label would ask for the size of its pixmap. ShowPictureAt scales
    // to the label, so a large picture would then keep the window from shrinking again.
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is caught as a mouse release in eventFilter.
    picture_->installEventFilter(this);
    (new QVBoxLayout(picturePanel_))->addWidget(picture_);

    auto* buttonPanel = new QWidget;
    buttonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    first_ = ViewerButton("SBtnZZZurueck", "zum ersten Bild");
    previous_ = ViewerButton("SBtnZurueck", "ein Bild vor");
    next_ = ViewerButton("SBtnVor", "ein Bild weiter");
    last_ = ViewerButton("SBtnVVVor", "zum letzten Bild");
    close_ = ViewerButton("SBtnCancel", "Schließen");
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->addStretch();
    for (QPushButton* b : {first_, previous_, next_, last_, close_})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(picturePanel_, 1);
    left->addWidget(buttonPanel);
    auto* leftWidget = new QWidget;
    leftWidget->setLayout(left);
    auto* split = new QSplitter;
    split->setObjectName(QStringLiteral("BasicSplitter"));
    split->addWidget(leftWidget);
    split->addWidget(menuPanel_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    (new QVBoxLayout(this))->addWidget(split);

    connect(first_, &QPushButton::clicked, this, &TPicViewForm::FirstClick);
    connect(previous_, &QPushButton::clicked, this, &TPicViewForm::PreviousClick);
    connect(next_, &QPushButton::clicked, this, &TPicViewForm::NextClick);
    connect(last_, &QPushButton::clicked, this, &TPicViewForm::LastClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(go_, &QPushButton::clicked, this, &TPicViewForm::GoClick);
    connect(list_, &QListWidget::itemClicked, this, &TPicViewForm::PersListClick);
    connect(list_, &QListWidget::itemDoubleClicked, this, &TPicViewForm::GoClick);
    // Holds only without a main window; otherwise showEvent takes over that window's geometry.
    resize(900, 650);
    ApplyFormFont(this);
    TranslateForm(this);
}

void TPicViewForm::SetList(const QList<TPictureListEntry>& entries)
{
    list_->clear();
    for (const TPictureListEntry& e : entries) {
        // Passing list_ as parent appends the item and makes the list its owner, so clear()
        // deletes it.
        auto* item = new QListWidgetItem(e.Text, list_);
        item->setData(kViewerPersonRole, QVariant::fromValue(static_cast<void*>(e.Person)));
    }
}

// pictureIndex goes both ways: the start position comes in, and the position last shown goes out,
// even when the window was closed without a choice.
TPerson* TPicViewForm::Run(const QList<TPictureListEntry>& entries, int& pictureIndex)
{
    SetList(entries);
    PictureIndex = pictureIndex;
    ChosenPerson = nullptr;
    const bool chosen = exec() == QDialog::Accepted;
    pictureIndex = PictureIndex;
    return chosen ? ChosenPerson : nullptr;
}

// A row of -1 or past the end gives null, because QListWidget::item returns null there.
TPerson* TPicViewForm::PersonAt(int row) const
{
    const QListWidgetItem* item = list_->item(row);
    return item ? static_cast<TPerson*>(item->data(kViewerPersonRole).value<void*>()) : nullptr;
}

// Draws nothing: callers follow it with ShowPictureAt. Setting the row from code emits no
// itemClicked, so PersListClick does not run as well.
void TPicViewForm::SelectPerson(int row)
{
    list_->setCurrentRow(row);
    ShownPerson = PersonAt(row);
}

void TPicViewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event from the window system, as after minimizing, must not throw the user back to
    // the first person.
    if (event->spontaneous())
        return;
    if (QWidget* main = FindMainWindow())
        setGeometry(main->geometry());
    // A mouse release goes to whichever child is under the pointer, so the filter sits on the
    // application. Installing it again at the next opening does not double it.
    qApp->installEventFilter(this);
    SelectPerson(0);
    ShowPictureAt(PictureIndex);
}

void TPicViewForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The pixmap was scaled for the old label size and has to be made anew.
    if (isVisible() && ShownPerson)
        ShowPictureAt(PictureIndex);
}

void TPicViewForm::ShowPictureAt(int k)
{
    TPerson* p = ShownPerson;
    const int count = p ? p->CountImageMedia() : 0;
    // With 3 pictures, 7 becomes 2. Without pictures the upper bound stays 0, so the -1 that
    // PreviousClick and LastClick then pass becomes 0.
    k = qBound(0, k, qMax(0, count - 1));
    PictureIndex = k;
    const int row = list_->currentRow();
    const bool notFirstEntry = row > 0;
    const bool notLastEntry = row >= 0 && row < list_->count() - 1;
    // Paging runs across persons: on the single picture of the second of four persons (k 0, count
    // 1, row 1) all four buttons stay enabled.
    first_->setEnabled(k > 0 || notFirstEntry);
    previous_->setEnabled(k > 0 || notFirstEntry);
    next_->setEnabled(k < count - 1 || notLastEntry);
    last_->setEnabled(k < count - 1 || notLastEntry);
    // Cleared before the early return, so a click opens nothing when no person is shown.
    shownPath_.clear();
    if (!p)
        return;
    // A person with media but no picture (the all-files overview) shows its
    // first medium as its one entry.
    const int m = count > 0 ? p->MediaIndexOfImage(k) : p->MediaCount() > 0 ? 0 : -1;
    // A web address or mailto link stands as it is stored.
    const QString stored = m >= 0 ? GetMediaFileNameAt(p->Data, m) : QString();
    // k counts pictures, m counts media of all kinds. Without a medium the path stays empty and is
    // treated as missing below.
    const QString path = IsWebAddress(stored) || IsMailtoLink(stored) ? stored : m >= 0 ? p->GetMediaPath(m) : QString();
    // The position counts from 1. A person with media but no picture reads as 1 of 1, a person
    // without media as 0 of 0.
    setWindowTitle(GetPersonListName(p) + QStringLiteral(" [") +
                   TranslateKeyInt2(QStringLiteral("XFromY"), m >= 0 ? k + 1 : 0, qMax(count, m >= 0 ? 1 : 0)) + QStringLiteral("] - ") +
                   (m >= 0 ? p->GetMediaTitleAt(m) : QString()) + QStringLiteral(" [") +
                   (m >= 0 ? p->GetMediaFileNamePart(m) : QString()) + u']');
    const BusyScope busy;
    shownPath_ = path;
    const bool link = IsWebAddress(path) || IsMailtoLink(path);
    // A link is not looked up on disk; it counts as missing only when empty.
    const bool missing = path.isEmpty() || (!link && !QFileInfo(path).isFile());
    QPalette palette = picturePanel_->palette();
    palette.setColor(QPalette::Window, missing ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    picturePanel_->setPalette(palette);
    const QSize area = picture_->size();
    QImage image;
    if (!missing) {
        PictureLoad how;
        how.Width = area.width();
        how.Height = area.height();
        LoadPictureWith(image, path, how);
    }
    if (!missing && !image.isNull() && !link && IsReadablePictureFile(path)) {
        // Fits the whole picture into the label and enlarges small ones: 1600 x 1200 in an area of
        // 800 x 400 becomes 533 x 400.
        picture_->setPixmap(QPixmap::fromImage(image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        return;
    }
    // No picture: the file type's icon, the link or file name below it.
    QImage canvas(area.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(palette.color(QPalette::Window));
    QPainter painter(&canvas);
    QImage icon = FileTypeIcon(path).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (icon.isNull())  // no icon theme: the style's own pictures
        icon = QApplication::style()
                   ->standardIcon(link ? QStyle::SP_DriveNetIcon : QStyle::SP_FileIcon)
                   .pixmap(64, 64)
                   .toImage();
    const QString text = missing ? TranslateKey(QStringLiteral("PicNotFound")) + u'\n' + QFileInfo(path).fileName()
                                 : link ? path : QFileInfo(path).fileName();
    // One line more than there are line breaks: the missing-file text has at least two lines.
    const int textHeight = painter.fontMetrics().height() * int(text.count(u'\n') + 1);
    // Centres icon and text as one block: height 400, icon 64 and two lines of 16 give top 152,
    // and the text starts at 220.
    const int top = (canvas.height() - icon.height() - textHeight) / 2;
    if (!icon.isNull())
        painter.drawImage((canvas.width() - icon.width()) / 2, top, icon);
    painter.drawText(QRect(0, top + icon.height() + 4, canvas.width(), textHeight + 4), Qt::AlignHCenter | Qt::AlignTop, text);
    painter.end();
    picture_->setPixmap(QPixmap::fromImage(canvas));
}

void TPicViewForm::FirstClick()
{
    SelectPerson(0);
    ShowPictureAt(0);
}

// Steps back within the person, then to the last picture of the person above: from the first
// picture of B to the third of A when A has three.
void TPicViewForm::PreviousClick()
{
    if (PictureIndex > 0) {
        ShowPictureAt(PictureIndex - 1);
        return;
    }
    const int row = list_->currentRow();
    if (row <= 0)
        return;
    SelectPerson(row - 1);
    ShowPictureAt(ShownPerson ? ShownPerson->CountImageMedia() - 1 : 0);
}

void TPicViewForm::NextClick()
{
    // A person without pictures has count 0, so the step goes straight on to the next row.
    const int count = ShownPerson ? ShownPerson->CountImageMedia() : 0;
    if (PictureIndex + 1 < count) {
        ShowPictureAt(PictureIndex + 1);
        return;
    }
    const int row = list_->currentRow();
    if (row + 1 >= list_->count())
        return;
    SelectPerson(row + 1);
    ShowPictureAt(0);
}

void TPicViewForm::LastClick()
{
    SelectPerson(list_->count() - 1);
    ShowPictureAt(ShownPerson ? ShownPerson->CountImageMedia() - 1 : 0);
}

void TPicViewForm::PersListClick()
{
    ShownPerson = PersonAt(list_->currentRow());
    ShowPictureAt(0);
}

void TPicViewForm::GoClick()
{
    TPerson* p = PersonAt(list_->currentRow());
    if (!p)
        return;
    ChosenPerson = p;
    accept();
}

// shownPath_ is set for a missing file too, so the file is looked up again before opening.
void TPicViewForm::PictureClick()
{
    const QString path = shownPath_;
    if (path.isEmpty())
        return;
    if (IsWebAddress(path) || IsMailtoLink(path) || QFileInfo(path).isFile()) {
        const BusyScope busy;
        OpenAddress(path);
    }
}

bool TPicViewForm::eventFilter(QObject* watched, QEvent* event)
{
    // The application filter sees events with their real receiver as watched. The first event sent
    // to qApp itself after the window is hidden takes the filter off.
    if (!isVisible()) {
        if (watched == qApp)
            qApp->removeEventFilter(this);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::BackButton || e->button() == Qt::ForwardButton) {
            QPushButton* b = e->button() == Qt::BackButton ? previous_ : next_;
            if (b->isEnabled())
                b->click();
            // Swallowed even when the button is disabled, so the release does nothing else in the
            // widget below.
            return true;
        }
        if (watched == picture_ && e->button() == Qt::LeftButton) {
            PictureClick();
            // Ends the event here; picture_ has this filter installed too and would otherwise
            // handle the same click twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace wzk
