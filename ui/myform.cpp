// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#include "ui/myform.h"

#include "gen/lengthparser.h"
#include "gen/passwordgenerator.h"
#include "gen/strength.h"
#include "gen/systemrandomsource.h"
#include "ui/a11y/announcer.h"
#include "ui/a11y/factory.h"
#include "ui/a11y/widgetaccessible.h"
#include "ui/captionstyle.h"
#include "ui/clickablelabel.h"
#include "ui/designscale.h"
#include "ui/facebutton.h"
#include "ui/formlayout.h"
#include "ui/handlerguard.h"
#include "ui/messages.h"
#include "ui/outputbox.h"
#include "ui/platformfonts.h"
#include "ui/radiobutton.h"
#include "ui/windowcolours.h"
#include "ui/windowicon.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

#include <algorithm>
#include <vector>

namespace quillmark {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The object name is the key, so it must be set before this is called and must have a row in the
// layout table. The assertion checks that in debug builds only.
const layout::Control &rowOf(const QObject *control)
{
    const layout::Control *row = layout::find(control->objectName().toStdString());
    Q_ASSERT(row);
    return *row;
}

} // namespace

MyForm::MyForm()
{
    installAccessibleInterfaces();
    InitializeComponent();
}

// The order matters. The controls come first because the later steps use their pointers, and the
// fonts come before placeControls(), which scales by the window's font. Handlers are connected
// after the captions and starting states are set, so that setting them runs no handler.
void MyForm::InitializeComponent()
{
    createControls();
    setFonts();
    setColours();
    setBehaviour();
    placeControls();
    setTabOrderFromLayout();
    setAccessibility();
    connectHandlers();
    setWindowProperties();
}

// A control of the layout table: its name, caption and accessible name.
template <typename Control>
Control *MyForm::create(std::string_view name)
{
    // The form as parent owns the control, and makes it a direct child, which the later searches
    // by name rely on.
    auto *control = new Control(this);
    // The name goes in before rowOf(), which finds the row by it.
    control->setObjectName(fromUtf8(name));
    const layout::Control &row = rowOf(control);
    // A control type without setText(), such as QSpinBox, skips the caption at compile time. For a
    // QLineEdit the caption is its starting text.
    if constexpr (requires { control->setText(QString()); })
        control->setText(fromUtf8(row.caption));
    control->setAccessibleName(fromUtf8(layout::spokenName(row)));
    return control;
}

void MyForm::createControls()
{
    textBox1 = create<QLineEdit>("textBox1");
    label1 = create<ClickableLabel>("label1");
    label2 = create<ClickableLabel>("label2");
    button1 = create<FaceButton>("button1");
    textBox2 = create<OutputBox>("textBox2");
    checkBox1 = create<QCheckBox>("checkBox1");
    numericUpDown1 = create<QSpinBox>("numericUpDown1");
    checkBox2 = create<QCheckBox>("checkBox2");
    checkBox3 = create<QCheckBox>("checkBox3");
    radioButton1 = create<RadioButton>("radioButton1");
    radioButton2 = create<RadioButton>("radioButton2");
    radioButton3 = create<RadioButton>("radioButton3");
    radioButton4 = create<RadioButton>("radioButton4");
    radioButton5 = create<RadioButton>("radioButton5");
    radioButton6 = create<RadioButton>("radioButton6");
}

void MyForm::setFonts()
{
    // Controls without a font of their own take the window's, so only the two set below differ
    // from it.
    setWindowFont(*this);
    label1->setFont(boldFont(QStringLiteral("Microsoft YaHei UI"), 20.25));
    button1->setFont(boldFont(QStringLiteral("Microsoft Sans Serif"), 8.25));
}

void MyForm::setColours()
{
    using namespace colours;
    setColor(textBox1, QPalette::Base, inactiveCaption);
    setColor(textBox1, QPalette::Text, activeCaptionText, enabledStates);
    // The style's pale disabled grey would vanish on the caption background.
    setColor(textBox1, QPalette::Text, grayText, {QPalette::Disabled});
    fillWithButtonFace(label1);
    setColor(label2, QPalette::WindowText, black, enabledStates);
    setColor(button1, QPalette::Button, azure);
    setColor(button1, QPalette::ButtonText, skyBlue);
    fillWithButtonFace(this);
    setColor(this, QPalette::WindowText, midnightBlue, enabledStates);
}

// Cursors, starting states and the controls' own settings.
void MyForm::setBehaviour()
{
    textBox1->setCursor(Qt::ArrowCursor);
    // Only radioButton6 opens this box for typing, and the other presets close it again. Being
    // disabled stops the user, not setText(), so a preset can still write its length here.
    textBox1->setEnabled(false);
    // Dragged text does not land in the length box, as in the platform's
    // edit controls unless they ask for it.
    textBox1->setAcceptDrops(false);
    button1->setCursor(Qt::PointingHandCursor);
    // Return and keypad Enter press the focused button, as Space does.
    button1->setAutoDefault(true);
    checkBox1->setCursor(Qt::ArrowCursor);
    // One decimal digit, so the value can go into the options as the excluded digit without a
    // further check.
    numericUpDown1->setRange(0, 9);
    numericUpDown1->setEnabled(false);
    checkBox2->setCursor(Qt::PointingHandCursor);
    checkBox3->setCursor(Qt::PointingHandCursor);
    // Symbols can be chosen only together with letters, and checkBox2 starts unchecked; its
    // handler enables this box.
    checkBox3->setEnabled(false);
    for (QRadioButton *preset : findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        preset->setCursor(Qt::PointingHandCursor);

    // Captions that end in a line break are drawn on one line.
    auto *captionStyle = new CaptionStyle;
    // QWidget::setStyle() does not take ownership, so the form owns the one style object that both
    // controls share.
    captionStyle->setParent(this);
    label1->setStyle(captionStyle);
    checkBox3->setStyle(captionStyle);
}

void MyForm::placeControls()
{
    // The scale is built from the window's font, so the positions, the sizes and the window's own
    // size all follow it.
    const DesignScale design(font());
    for (const layout::Control &row : layout::controls) {
        // A row is matched to its control by name alone; findChild() returns null for a name that
        // createControls() did not use.
        auto *control = findChild<QWidget *>(fromUtf8(row.name), Qt::FindDirectChildrenOnly);
        // A row sized to its caption gives only its position, and its width and height are not
        // read.
        if (row.sizing == layout::Sizing::ToCaption)
            design.placeAutoSized(control, fromUtf8(row.caption), row.x, row.y);
        else
            design.place(control, row.x, row.y, row.width, row.height);
    }
    resize(design.size(layout::clientWidth, layout::clientHeight));
}

// Ascending tab index; among equal ones (the six length buttons) the last
// created comes first. Controls that take no focus are left out.
void MyForm::setTabOrderFromLayout()
{
    std::vector<std::size_t> order(layout::controls.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Rows 0, 1 and 2 with tab indexes 4, 2 and 4 come out as 1, 2, 0. Ties go by place in the
    // table, not by the order of the create() calls. No two rows compare equal, so it does not
    // matter that the sort is not stable.
    std::ranges::sort(order, [](std::size_t a, std::size_t b) {
        const int indexA = layout::controls[a].tabIndex;
        const int indexB = layout::controls[b].tabIndex;
        return indexA < indexB || (indexA == indexB && a > b);
    });
    QWidget *previous = nullptr;
    for (const std::size_t i : order) {
        auto *control = findChild<QWidget *>(fromUtf8(layout::controls[i].name), Qt::FindDirectChildrenOnly);
        // A skipped control does not become previous, so the chain joins its neighbours: for a
        // button, a label and a box, the button is linked straight to the box.
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
}

// The captions that a screen reader says with their controls, and the
// voice that tells of a press without taking the focus from the button.
void MyForm::setAccessibility()
{
    for (const layout::Control &row : layout::controls) {
        if (row.labelledBy.empty())
            continue;
        setAccessibleLabel(findChild<QWidget *>(fromUtf8(row.name), Qt::FindDirectChildrenOnly),
                           findChild<QWidget *>(fromUtf8(row.labelledBy), Qt::FindDirectChildrenOnly));
    }
    announcer = new Announcer(this);
    textBox2->setAccessibleDescription(emptyPasswordDescription());
}

// The handlers take no arguments and read the new state from the control itself. With the form as
// context, the connections end when it is destroyed.
void MyForm::connectHandlers()
{
    connect(textBox1, &QLineEdit::textChanged, this, guarded(this, &MyForm::textBox1_TextChanged));
    connect(label1, &ClickableLabel::clicked, this, guarded(this, &MyForm::label1_Click));
    connect(label2, &ClickableLabel::clicked, this, guarded(this, &MyForm::label2_Click));
    connect(button1, &QPushButton::clicked, this, guarded(this, &MyForm::button1_Click));
    connect(textBox2, &OutputBox::textChanged, this, guarded(this, &MyForm::textBox2_TextChanged));
    connect(checkBox1, &QCheckBox::toggled, this, guarded(this, &MyForm::checkBox1_CheckedChanged));
    connect(numericUpDown1, &QSpinBox::valueChanged, this, guarded(this, &MyForm::numericUpDown1_ValueChanged));
    connect(checkBox2, &QCheckBox::toggled, this, guarded(this, &MyForm::checkBox2_CheckedChanged));
    connect(checkBox3, &QCheckBox::toggled, this, guarded(this, &MyForm::checkBox3_CheckedChanged));
    connect(radioButton1, &QRadioButton::toggled, this, guarded(this, &MyForm::radioButton1_CheckedChanged));
    connect(radioButton2, &QRadioButton::toggled, this, guarded(this, &MyForm::radioButton2_CheckedChanged));
    connect(radioButton3, &QRadioButton::toggled, this, guarded(this, &MyForm::radioButton3_CheckedChanged));
    connect(radioButton4, &QRadioButton::toggled, this, guarded(this, &MyForm::radioButton4_CheckedChanged));
    connect(radioButton5, &QRadioButton::toggled, this, guarded(this, &MyForm::radioButton5_CheckedChanged));
    connect(radioButton6, &QRadioButton::toggled, this, guarded(this, &MyForm::radioButton6_CheckedChanged));
}

void MyForm::setWindowProperties()
{
    setCursor(Qt::ArrowCursor);
    // If this throws, the constructor does not finish, but the QWidget base is still destroyed and
    // deletes the controls with it.
    setWindowIcon(loadWindowIcon());
    setObjectName(fromUtf8(layout::windowName));
    setWindowTitle(fromUtf8(layout::windowTitle));
}

void MyForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded) {
        // Show events come again whenever the window is hidden and shown. The flag is set before
        // the call, so the load handler runs once even if it fails or causes another show event.
        loaded = true;
        guarded(this, &MyForm::MyForm_Load)();
    }
}

void MyForm::textBox1_TextChanged() { }

void MyForm::label1_Click() { }

void MyForm::label2_Click() { }

void MyForm::button1_Click()
{
    // The old password and its strength go first, so a press that fails later does not leave them
    // standing as its result.
    textBox2->clear();
    describeStrength(QString(), emptyPasswordDescription());
    // The length is kept before anything is drawn, also when drawing fails.
    sizeSim = parseLength(textBox1->text(), QLocale());
    // The options come from the flags that the check box handlers keep. With 7 in the spin box, a
    // checked checkBox1 gives excludeDigit true and digit 7; unchecked, it gives false and 0,
    // where the 0 only fills the field and excludes nothing.
    const PasswordOptions options{.excludeDigit = ModCheckBox1,
                                  .useLetters = ModCheckBox2,
                                  .useSymbols = ModCheckBox3,
                                  .excludedDigit = ModCheckBox1 ? numericUpDown1->value() : 0};
    SystemRandomSource source;
    // The buffer must outlive the view taken from it below; showPassword() makes its own copy of
    // the characters.
    const PasswordBuffer password = makePasswordByBatch(source, sizeSim, options);
    textBox2->showPassword(password.view());
    // A length below 1 has no strength to tell, so the tool tip stays empty and the description
    // stays as it was reset above.
    if (sizeSim < 1) {
        announcer->announce(emptyPasswordAnnouncement());
        return;
    }
    // The strength is worked out from the options and the length, not from the characters made,
    // and only once the password is shown.
    const PasswordStrength strength = passwordStrength(options, sizeSim);
    describeStrength(strengthToolTip(strength), strengthDescription(strength));
    announcer->announce(passwordMadeAnnouncement(sizeSim, strengthDescription(strength)));
}

// The strength of what the options make, where a pointer and a screen
// reader find it.
void MyForm::describeStrength(const QString &toolTip, const QString &description)
{
    textBox2->setToolTip(toolTip);
    textBox2->setAccessibleDescription(description);
}

void MyForm::textBox2_TextChanged() { }

void MyForm::checkBox1_CheckedChanged()
{
    ModCheckBox1 = checkBox1->isChecked();
    // The digit is kept while the spin box is disabled, so checking checkBox1 again brings back
    // the earlier choice.
    numericUpDown1->setEnabled(ModCheckBox1);
}

void MyForm::numericUpDown1_ValueChanged() { }

void MyForm::checkBox2_CheckedChanged()
{
    ModCheckBox2 = checkBox2->isChecked();
    // Checking letters again enables checkBox3 but leaves it unchecked, so symbols have to be
    // chosen anew.
    checkBox3->setEnabled(ModCheckBox2);
    // Unchecking runs checkBox3's own handler at once, which clears its flag.
    if (!ModCheckBox2)
        checkBox3->setChecked(false);
}

void MyForm::checkBox3_CheckedChanged()
{
    ModCheckBox3 = checkBox3->isChecked();
}

void MyForm::selectPreset(const QRadioButton *preset)
{
    // A change of preset toggles two buttons, the one left and the one chosen. Without this test
    // the one left would write its own length and, on a change to radioButton6, could close the
    // box again.
    if (!preset->isChecked())
        return;
    const qint32 length = rowOf(preset).presetLength;
    sizeSim = length;
    // The text has to agree with sizeSim, because the next press parses the box and overwrites
    // sizeSim with what it finds.
    textBox1->setText(QString::number(length));
    textBox1->setEnabled(false);
}

void MyForm::radioButton1_CheckedChanged()
{
    selectPreset(radioButton1);
}

void MyForm::radioButton2_CheckedChanged()
{
    selectPreset(radioButton2);
}

void MyForm::radioButton3_CheckedChanged()
{
    selectPreset(radioButton3);
}

void MyForm::radioButton4_CheckedChanged()
{
    selectPreset(radioButton4);
}

void MyForm::radioButton5_CheckedChanged()
{
    selectPreset(radioButton5);
}

void MyForm::radioButton6_CheckedChanged()
{
    if (!radioButton6->isChecked())
        return;
    // Typing does not change sizeSim by itself: after 12 is typed it is still 0, until
    // button1_Click() parses the text.
    textBox1->setEnabled(true);
    sizeSim = 0;
    textBox1->setText(QStringLiteral("0"));
}

void MyForm::MyForm_Load() { }

} // namespace quillmark
