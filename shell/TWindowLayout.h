#pragma once

#include <QList>
#include <QSize>
#include <QString>

/// The main window's fixed client area.
inline constexpr QSize kClientSize(541, 581);

/// Caption of the main window.
inline const char *const kWindowCaption = "Tonwacht 1.5 für Kabel und DSL";

/// Application title: the caption of information and error boxes.
inline const char *const kApplicationTitle = "Tonwacht";

/// Kinds of control in the main window.
enum class TControlKind { Bevel, Label, Memo, Picture, Button, CloseButton };

/// One control of the main window: name, kind, position and size in client pixels (an
/// empty size means the control sizes itself to its text) and design text.
struct TControlSpec
{
    QString fName;
    TControlKind fKind;
    int fLeft;
    int fTop;
    int fWidth;
    int fHeight;
    QString fText;
};

/// A control name with a text.
struct TControlText
{
    QString fName;
    QString fText;
};

/// Every control of the main window, in creation order.
const QList<TControlSpec> &WindowControls();

/// The labels with their design texts.
QList<TControlText> DesignLabelTexts();

/// Names of the controls in keyboard focus order.
const QList<QString> &FocusOrder();
