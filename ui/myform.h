#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quillmark {

class ClickableLabel;

// The program's one window: length presets, the letter, symbol and
// exclusion options, the Generate button and the output box.
class MyForm : public QWidget
{
    Q_OBJECT

public:
    // Throws when the window icon cannot be loaded; no window exists then.
    MyForm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class TestMyForm;
    friend class TestBadLength;

    void InitializeComponent();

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

    void selectPreset(const QRadioButton *preset, qint32 length);

    QLineEdit *textBox1 = nullptr;
    ClickableLabel *label1 = nullptr;
    ClickableLabel *label2 = nullptr;
    QPushButton *button1 = nullptr;
    QPlainTextEdit *textBox2 = nullptr;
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

    bool ModCheckBox1 = false;
    bool ModCheckBox2 = false;
    bool ModCheckBox3 = false;
    qint32 sizeSim = 0;

    bool loaded = false;
};

} // namespace quillmark
