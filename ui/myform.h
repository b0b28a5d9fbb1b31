// SPDX-FileCopyrightText: 2026 Quillmark developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quillmark {

class Announcer;
class ClickableLabel;
class OutputBox;

// The program's one window: length presets, the letter, symbol and
// exclusion options, the Generate button and the output box.
//
// The names of this class, its controls, their handlers and the option
// fields (MyForm, textBox1 …, button1_Click, ModCheckBox1 …, sizeSim) come
// from the window's contract; keep them as they are.
class MyForm : public QWidget
{
    Q_OBJECT
    // The option state, readable by name through the meta-object.
    Q_PROPERTY(bool ModCheckBox1 READ readModCheckBox1)
    Q_PROPERTY(bool ModCheckBox2 READ readModCheckBox2)
    Q_PROPERTY(bool ModCheckBox3 READ readModCheckBox3)
    Q_PROPERTY(qint32 sizeSim READ readSizeSim)

public:
    // Throws when the window icon cannot be loaded; no window exists then.
    MyForm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void InitializeComponent();
    void createControls();
    void setFonts();
    void setColours();
    void setBehaviour();
    void placeControls();
    void setTabOrderFromLayout();
    void setAccessibility();
    void connectHandlers();
    void setWindowProperties();

    template <typename Control>
    Control *create(std::string_view name);

    void textBox1_TextChanged();
    void label1_Click();
    void label2_Click();
    void button1_Click();
    void textBox2_TextChanged();
    void checkBox1_CheckedChanged();
    void numericUpDown1_ValueChanged();
    void checkBox2_CheckedChanged();
    void checkBox3_CheckedChanged();
    void radioButton1_CheckedChanged();
    void radioButton2_CheckedChanged();
    void radioButton3_CheckedChanged();
    void radioButton4_CheckedChanged();
    void radioButton5_CheckedChanged();
    void radioButton6_CheckedChanged();
    void MyForm_Load();

    void selectPreset(const QRadioButton *preset);
    void describeStrength(const QString &toolTip, const QString &description);

    bool readModCheckBox1() const { return ModCheckBox1; }
    bool readModCheckBox2() const { return ModCheckBox2; }
    bool readModCheckBox3() const { return ModCheckBox3; }
    qint32 readSizeSim() const { return sizeSim; }

    QLineEdit *textBox1 = nullptr;
    ClickableLabel *label1 = nullptr;
    ClickableLabel *label2 = nullptr;
    QPushButton *button1 = nullptr;
    OutputBox *textBox2 = nullptr;
    QCheckBox *checkBox1 = nullptr;
    QSpinBox *numericUpDown1 = nullptr;
    QCheckBox *checkBox2 = nullptr;
    QCheckBox *checkBox3 = nullptr;
    QRadioButton *radioButton1 = nullptr;
    QRadioButton *radioButton2 = nullptr;
    QRadioButton *radioButton3 = nullptr;
    QRadioButton *radioButton4 = nullptr;
    QRadioButton *radioButton5 = nullptr;
    QRadioButton *radioButton6 = nullptr;
    Announcer *announcer = nullptr;

    bool ModCheckBox1 = false;
    bool ModCheckBox2 = false;
    bool ModCheckBox3 = false;
    qint32 sizeSim = 0;

    bool loaded = false;
};

} // namespace quillmark
