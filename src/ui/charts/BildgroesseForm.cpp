/*
 * Lets the user pick the pixel size of a picture whose printed size in millimetres is fixed. Each
 * show event runs FormShow, which fills the edits from the four public fields. From then on the
 * three exit handlers keep width, height and resolution in step, each working from the edit just
 * left. PixelWidth and PixelHeight keep the recommended size all that time, because the handlers
 * take the proportions from them. Only OKClick replaces them with the chosen size.
 */
#include "ui/charts/BildgroesseForm.h"

#include "base/Numbers.h"
#include "services/Language.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace wzk {

namespace {

// Rounds to the nearest whole number with halves going up, so 149.5 gives 150 and 149.4 gives 149.
int NearestSizeStep(double x)
{
    return int(std::floor(x + 0.5));
}

// The object name matters beyond layout: FormShow looks up the four info labels by it, and a
// renamed label would lose its tooltip without any error.
QLabel* SizeNamedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TBildgroesseForm::TBildgroesseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BildgroesseForm"));
    setWindowTitle(QStringLiteral("Bildgröße"));
    auto* layout = new QVBoxLayout(this);

    auto* maxGroup = new QGroupBox(QStringLiteral("Empfohlene Maximalgröße"), this);
    maxGroup->setObjectName(QStringLiteral("MaxGroup"));
    auto* mg = new QGridLayout(maxGroup);
    mg->addWidget(SizeNamedLabel(maxGroup, "MaxBreiteLabel", QStringLiteral("Breite:")), 0, 0);
    m_maxWidth = SizeNamedLabel(maxGroup, "_MaxBreite", QString());
    mg->addWidget(m_maxWidth, 0, 1);
    mg->addWidget(SizeNamedLabel(maxGroup, "MaxHoeheLabel", QStringLiteral("Höhe:")), 1, 0);
    m_maxHeight = SizeNamedLabel(maxGroup, "_MaxHoehe", QString());
    mg->addWidget(m_maxHeight, 1, 1);
    auto* sizeImage = SizeNamedLabel(maxGroup, "SizeInfoImage", QString());
    sizeImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    mg->addWidget(sizeImage, 2, 0);
    mg->addWidget(SizeNamedLabel(maxGroup, "SizeInfoText", QStringLiteral("Info zur Größe")), 2, 1);
    layout->addWidget(maxGroup);

    auto* chosen = new QGroupBox(QStringLiteral("Gewählte Größe"), this);
    chosen->setObjectName(QStringLiteral("ChosenGroup"));
    auto* cg = new QGridLayout(chosen);
    cg->addWidget(SizeNamedLabel(chosen, "MyBreiteLabel", QStringLiteral("Breite:")), 0, 0);
    m_width = new QLineEdit(chosen);
    m_width->setObjectName(QStringLiteral("MyBreite"));
    cg->addWidget(m_width, 0, 1);
    cg->addWidget(SizeNamedLabel(chosen, "MyHoeheLabel", QStringLiteral("Höhe:")), 1, 0);
    m_height = new QLineEdit(chosen);
    m_height->setObjectName(QStringLiteral("MyHoehe"));
    cg->addWidget(m_height, 1, 1);
    m_proportional = new QCheckBox(QStringLiteral("Seitenverhältnis beibehalten"), chosen);
    m_proportional->setObjectName(QStringLiteral("ProportionalCB"));
    cg->addWidget(m_proportional, 2, 0, 1, 2);
    layout->addWidget(chosen);

    auto* sizeGroup = new QGroupBox(QStringLiteral("Bildgröße"), this);
    sizeGroup->setObjectName(QStringLiteral("SizeGroup"));
    auto* sg = new QGridLayout(sizeGroup);
    sg->addWidget(SizeNamedLabel(sizeGroup, "BildbreiteLabel", QStringLiteral("Breite (mm):")), 0, 0);
    m_mmWidth = SizeNamedLabel(sizeGroup, "_Bildbreite", QString());
    sg->addWidget(m_mmWidth, 0, 1);
    sg->addWidget(SizeNamedLabel(sizeGroup, "BildhoeheLabel", QStringLiteral("Höhe (mm):")), 1, 0);
    m_mmHeight = SizeNamedLabel(sizeGroup, "_Bildhoehe", QString());
    sg->addWidget(m_mmHeight, 1, 1);
    layout->addWidget(sizeGroup);

    auto* resGroup = new QGroupBox(QStringLiteral("Auflösung"), this);
    resGroup->setObjectName(QStringLiteral("ResGroup"));
    auto* rg = new QGridLayout(resGroup);
    rg->addWidget(SizeNamedLabel(resGroup, "DPILabel", QStringLiteral("dpi:")), 0, 0);
    m_dpi = new QLineEdit(resGroup);
    m_dpi->setObjectName(QStringLiteral("MyDPI"));
    rg->addWidget(m_dpi, 0, 1);
    auto* resImage = SizeNamedLabel(resGroup, "ResInfoImage", QString());
    resImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    rg->addWidget(resImage, 1, 0);
    rg->addWidget(SizeNamedLabel(resGroup, "ResInfoText", QStringLiteral("Info zur Auflösung")), 1, 1);
    layout->addWidget(resGroup);

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("OK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    // OK goes through OKClick rather than straight to accept, which would close the dialog without
    // writing the chosen size back.
    connect(m_ok, &QPushButton::clicked, this, &TBildgroesseForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    // editingFinished comes on Enter or loss of focus but not on setText, so the handlers can
    // rewrite each other's edits without calling one another in a loop.
    connect(m_width, &QLineEdit::editingFinished, this, &TBildgroesseForm::MyBreiteExit);
    connect(m_height, &QLineEdit::editingFinished, this, &TBildgroesseForm::MyHoeheExit);
    connect(m_dpi, &QLineEdit::editingFinished, this, &TBildgroesseForm::MyDPIExit);
    ApplyFormFont(this);
    ApplyFormTexts(this);
}

void TBildgroesseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Millimetres to inches, 254 mm giving 10. A width of 0 gives 0, so callers test the result before
// dividing by it.
double TBildgroesseForm::WidthInches() const
{
    return WidthMm / 25.4;
}

// Writing the number back keeps the visible text equal to the value the handlers calculate with.
int TBildgroesseForm::ReadNumber(QLineEdit* edit)
{
    const int n = StrToIntMin(edit->text(), 1);
    edit->setText(QString::number(n));
    return n;
}

void TBildgroesseForm::FormShow()
{
    for (const char* name : {"SizeInfoImage", "SizeInfoText"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setToolTip(TranslateKey(QStringLiteral("SizeInfo")));
    for (const char* name : {"ResInfoImage", "ResInfoText"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setToolTip(TranslateKey(QStringLiteral("ResInfo")));
    // The size has to be settled before the move, since the centred position is worked out from
    // width and height.
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    m_mmWidth->setText(QString::number(WidthMm));
    m_mmHeight->setText(QString::number(HeightMm));
    m_maxWidth->setText(QString::number(PixelWidth));
    m_width->setText(QString::number(PixelWidth));
    m_maxHeight->setText(QString::number(PixelHeight));
    m_height->setText(QString::number(PixelHeight));
    // The resolution follows from the width alone: 3000 pixels on 254 mm show 300 dpi. Without a
    // chart width it shows 0 instead of dividing by zero.
    m_dpi->setText(WidthInches() > 0 ? QString::number(NearestSizeStep(PixelWidth / WidthInches())) : QStringLiteral("0"));
    m_proportional->setChecked(true);
    m_width->setFocus();
}

// With 3000 x 2000 recommended on 254 mm, a width of 1500 gives 150 dpi and a height of 1000.
// Without kept proportions the resolution still follows, but the height stays.
void TBildgroesseForm::MyBreiteExit()
{
    const int w = ReadNumber(m_width);
    if (WidthInches() > 0)
        m_dpi->setText(QString::number(NearestSizeStep(w / WidthInches())));
    // The product is formed in double, as two large pixel counts multiplied as int could overflow
    // and an int division would cut off the fraction.
    if (m_proportional->isChecked() && PixelWidth > 0)
        m_height->setText(QString::number(NearestSizeStep(double(w) * PixelHeight / PixelWidth)));
}

// The height acts on the resolution only by way of the width. With free proportions nothing else
// changes; otherwise, for 3000 x 2000 on 254 mm, a height of 1000 gives a width of 1500 and then
// 150 dpi.
void TBildgroesseForm::MyHoeheExit()
{
    const int h = ReadNumber(m_height);
    if (!m_proportional->isChecked() || PixelHeight <= 0)
        return;
    const int w = NearestSizeStep(double(h) * PixelWidth / PixelHeight);
    m_width->setText(QString::number(w));
    if (WidthInches() > 0)
        m_dpi->setText(QString::number(NearestSizeStep(w / WidthInches())));
}

// Here both pixel sizes come from the millimetres, not from the recommended pixels, so whole
// millimetres can shift the height slightly: 150 dpi on 254 x 169 mm gives 1500 x 998.
void TBildgroesseForm::MyDPIExit()
{
    const int d = ReadNumber(m_dpi);
    m_width->setText(QString::number(NearestSizeStep(d * WidthMm / 25.4)));
    if (m_proportional->isChecked())
        m_height->setText(QString::number(NearestSizeStep(d * HeightMm / 25.4)));
}

void TBildgroesseForm::OKClick()
{
    // a number still being typed counts (not a resolution)
    if (m_height->hasFocus())
        MyHoeheExit();
    else if (m_width->hasFocus())
        MyBreiteExit();
    // The fields may change only after the handlers above have run, since those still need the
    // recommended proportions.
    PixelWidth = StrToIntMin(m_width->text(), 1);
    PixelHeight = StrToIntMin(m_height->text(), 1);
    accept();
}

// Set all four fields before each showing: after OK the pixel fields hold the chosen size, which
// the same dialog would next present as the recommended maximum.
TBildgroesseForm& BildgroesseForm()
{
    return MainWindowDialog<TBildgroesseForm>();
}

}  // namespace wzk
