#include "ui/myform.h"

#include "ui/captionstyle.h"
#include "ui/clickablelabel.h"
#include "ui/designscale.h"
#include "ui/handlerguard.h"
#include "gen/passwordgenerator.h"
#include "gen/systemrandomsource.h"
#include "ui/windowicon.h"

#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

#include <initializer_list>

namespace quillmark {

namespace {

// Colours of their web names, and the classic Windows shades of the caption
// and grey-text colours, for which Qt has no palette role.
const QColor azure(240, 255, 255);
const QColor skyBlue(135, 206, 235);
const QColor black(0, 0, 0);
const QColor midnightBlue(25, 25, 112);
const QColor inactiveCaption(191, 205, 219);
const QColor activeCaptionText(0, 0, 0);
const QColor grayText(109, 109, 109);

constexpr std::initializer_list<QPalette::ColorGroup> allStates = {QPalette::Active, QPalette::Inactive,
                                                                    QPalette::Disabled};
// While disabled, text keeps the style's grey, as disabled Windows controls
// show it.
constexpr std::initializer_list<QPalette::ColorGroup> enabledStates = {QPalette::Active, QPalette::Inactive};

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color,
              std::initializer_list<QPalette::ColorGroup> states = allStates)
{
    QPalette palette = widget->palette();
    for (const auto state : states)
        palette.setColor(state, role, color);
    widget->setPalette(palette);
}

// Windows' button face is Qt's button colour; the window background and the
// title label show it.
void fillWithButtonFace(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (const auto state : allStates)
        palette.setColor(state, QPalette::Window, palette.color(state, QPalette::Button));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont boldFont(const QString &family, qreal pointSize)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

// A password is read character by character, but shaping would draw "fi" or
// "ffl" as one ligature and kern "To" or "AV" together; so the output box
// draws every character on its own, as the platform's edit control does.
// Unshaped, a long password is also laid out in half the time.
void drawEveryCharacterOnItsOwn(QWidget *control)
{
    QFont unshaped;
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    control->setFont(unshaped);
}

void setCaption(QAbstractButton *control, const QString &caption, const QString &name)
{
    control->setObjectName(name);
    control->setText(caption);
}

} // namespace

MyForm::MyForm()
{
    InitializeComponent();
}

void MyForm::InitializeComponent()
{
    textBox1 = new QLineEdit(this);
    label1 = new ClickableLabel(this);
    label2 = new ClickableLabel(this);
    button1 = new QPushButton(this);
    textBox2 = new QPlainTextEdit(this);
    checkBox1 = new QCheckBox(this);
    numericUpDown1 = new QSpinBox(this);
    checkBox2 = new QCheckBox(this);
    checkBox3 = new QCheckBox(this);
    radioButton1 = new QRadioButton(this);
    radioButton2 = new QRadioButton(this);
    radioButton3 = new QRadioButton(this);
    radioButton4 = new QRadioButton(this);
    radioButton5 = new QRadioButton(this);
    radioButton6 = new QRadioButton(this);

    auto *captionStyle = new CaptionStyle;
    captionStyle->setParent(this);
    const DesignScale design(font());

    textBox1->setObjectName(QStringLiteral("textBox1"));
    textBox1->setAccessibleName(QStringLiteral("Длина пароля"));
    textBox1->setText(QStringLiteral("0"));
    textBox1->setCursor(Qt::ArrowCursor);
    textBox1->setEnabled(false);
    setColor(textBox1, QPalette::Base, inactiveCaption);
    setColor(textBox1, QPalette::Text, activeCaptionText, enabledStates);
    // The style's pale disabled grey would vanish on the caption background.
    setColor(textBox1, QPalette::Text, grayText, {QPalette::Disabled});
    design.place(textBox1, 12, 97, 133, 20);
    connect(textBox1, &QLineEdit::textChanged, this, guarded(this, &MyForm::textBox1_TextChanged));

    const QString title = QStringLiteral("Генератор паролей");
    label1->setObjectName(QStringLiteral("label1"));
    label1->setText(title + QStringLiteral("\r\n"));
    label1->setFont(boldFont(QStringLiteral("Microsoft YaHei UI"), 20.25));
    label1->setStyle(captionStyle);
    fillWithButtonFace(label1);
    design.placeAutoSized(label1, label1->text(), 6, 9);
    connect(label1, &ClickableLabel::clicked, this, guarded(this, &MyForm::label1_Click));

    label2->setObjectName(QStringLiteral("label2"));
    label2->setText(QStringLiteral(" Количество символов"));
    setColor(label2, QPalette::WindowText, black, enabledStates);
    design.placeAutoSized(label2, label2->text(), 6, 58);
    connect(label2, &ClickableLabel::clicked, this, guarded(this, &MyForm::label2_Click));

    setCaption(button1, QStringLiteral("Сгенерировать"), QStringLiteral("button1"));
    button1->setFont(boldFont(QStringLiteral("Microsoft Sans Serif"), 8.25));
    button1->setCursor(Qt::PointingHandCursor);
    setColor(button1, QPalette::Button, azure);
    setColor(button1, QPalette::ButtonText, skyBlue);
    design.place(button1, 12, 227, 279, 34);
    connect(button1, &QPushButton::clicked, this, guarded(this, &MyForm::button1_Click));

    textBox2->setObjectName(QStringLiteral("textBox2"));
    textBox2->setAccessibleName(QStringLiteral("Пароль"));
    textBox2->setTabChangesFocus(true);
    drawEveryCharacterOnItsOwn(textBox2);
    textBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    design.place(textBox2, 12, 267, 279, 164);
    connect(textBox2, &QPlainTextEdit::textChanged, this, guarded(this, &MyForm::textBox2_TextChanged));

    setCaption(checkBox1, QStringLiteral("Исключение"), QStringLiteral("checkBox1"));
    checkBox1->setCursor(Qt::ArrowCursor);
    design.placeAutoSized(checkBox1, checkBox1->text(), 12, 169);
    connect(checkBox1, &QCheckBox::toggled, this, guarded(this, &MyForm::checkBox1_CheckedChanged));

    numericUpDown1->setObjectName(QStringLiteral("numericUpDown1"));
    numericUpDown1->setAccessibleName(QStringLiteral("Исключаемая цифра"));
    numericUpDown1->setRange(0, 9);
    numericUpDown1->setEnabled(false);
    design.place(numericUpDown1, 12, 192, 47, 20);
    connect(numericUpDown1, &QSpinBox::valueChanged, this, guarded(this, &MyForm::numericUpDown1_ValueChanged));

    setCaption(checkBox2, QStringLiteral("Использовать буквы"), QStringLiteral("checkBox2"));
    checkBox2->setCursor(Qt::PointingHandCursor);
    design.placeAutoSized(checkBox2, checkBox2->text(), 12, 123);
    connect(checkBox2, &QCheckBox::toggled, this, guarded(this, &MyForm::checkBox2_CheckedChanged));

    setCaption(checkBox3, QStringLiteral("Использовать символы\r\n"), QStringLiteral("checkBox3"));
    checkBox3->setCursor(Qt::PointingHandCursor);
    checkBox3->setEnabled(false);
    checkBox3->setStyle(captionStyle);
    design.placeAutoSized(checkBox3, checkBox3->text(), 12, 146);
    connect(checkBox3, &QCheckBox::toggled, this, guarded(this, &MyForm::checkBox3_CheckedChanged));

    const struct
    {
        QRadioButton *button;
        const char *name;
        const char *caption;
        int x;
        void (MyForm::*handler)();
    } presets[] = {
        {radioButton1, "radioButton1", "4", 12, &MyForm::radioButton1_CheckedChanged},
        {radioButton2, "radioButton2", "6", 49, &MyForm::radioButton2_CheckedChanged},
        {radioButton3, "radioButton3", "8", 86, &MyForm::radioButton3_CheckedChanged},
        {radioButton4, "radioButton4", "10", 123, &MyForm::radioButton4_CheckedChanged},
        {radioButton5, "radioButton5", "16", 166, &MyForm::radioButton5_CheckedChanged},
        {radioButton6, "radioButton6", "свое число", 209, &MyForm::radioButton6_CheckedChanged},
    };
    for (const auto &preset : presets) {
        setCaption(preset.button, QString::fromUtf8(preset.caption), QString::fromLatin1(preset.name));
        preset.button->setCursor(Qt::PointingHandCursor);
        design.placeAutoSized(preset.button, preset.button->text(), preset.x, 74);
        connect(preset.button, &QRadioButton::toggled, this, guarded(this, preset.handler));
    }

    fillWithButtonFace(this);
    resize(design.size(303, 440));

    // Ascending tab index; the six length buttons share one, and among them
    // the last created comes first.
    QWidget *const tabOrder[] = {textBox1, button1, textBox2, checkBox1, numericUpDown1, checkBox2, checkBox3,
                                 radioButton6, radioButton5, radioButton4, radioButton3, radioButton2, radioButton1};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    setCursor(Qt::ArrowCursor);
    setColor(this, QPalette::WindowText, midnightBlue, enabledStates);
    setWindowIcon(loadWindowIcon());
    setObjectName(QStringLiteral("MyForm"));
    setWindowTitle(title);
}

void MyForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded) {
        loaded = true;
        guarded(this, &MyForm::MyForm_Load)();
    }
}

void MyForm::textBox1_TextChanged() {}

void MyForm::label1_Click() {}

void MyForm::label2_Click() {}

void MyForm::button1_Click()
{
    textBox2->clear();
    const PasswordOptions options{ModCheckBox1, ModCheckBox2, ModCheckBox3,
                                  ModCheckBox1 ? numericUpDown1->value() : 0};
    SystemRandomSource source;
    const GeneratedPassword password = generatePassword(source, textBox1->text(), QLocale(), options);
    sizeSim = password.length;
    textBox2->setPlainText(password.text.view().toString());
}

void MyForm::textBox2_TextChanged() {}

void MyForm::checkBox1_CheckedChanged()
{
    ModCheckBox1 = checkBox1->isChecked();
    numericUpDown1->setEnabled(ModCheckBox1);
}

void MyForm::numericUpDown1_ValueChanged() {}

void MyForm::checkBox2_CheckedChanged()
{
    ModCheckBox2 = checkBox2->isChecked();
    checkBox3->setEnabled(ModCheckBox2);
    // Unchecking runs checkBox3's own handler at once, which clears its flag.
    if (!ModCheckBox2)
        checkBox3->setChecked(false);
}

void MyForm::checkBox3_CheckedChanged()
{
    ModCheckBox3 = checkBox3->isChecked();
}

void MyForm::selectPreset(const QRadioButton *preset, qint32 length)
{
    if (!preset->isChecked())
        return;
    sizeSim = length;
    textBox1->setText(QString::number(length));
    textBox1->setEnabled(false);
}

void MyForm::radioButton1_CheckedChanged()
{
    selectPreset(radioButton1, 4);
}

void MyForm::radioButton2_CheckedChanged()
{
    selectPreset(radioButton2, 6);
}

void MyForm::radioButton3_CheckedChanged()
{
    selectPreset(radioButton3, 8);
}

void MyForm::radioButton4_CheckedChanged()
{
    selectPreset(radioButton4, 10);
}

void MyForm::radioButton5_CheckedChanged()
{
    selectPreset(radioButton5, 16);
}

void MyForm::radioButton6_CheckedChanged()
{
    if (!radioButton6->isChecked())
        return;
    textBox1->setEnabled(true);
    sizeSim = 0;
    textBox1->setText(QStringLiteral("0"));
}

void MyForm::MyForm_Load() {}

} // namespace quillmark
