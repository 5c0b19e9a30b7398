#pragma once
// The field builders of the partner order file: a value fitted into exactly
// n bytes of the ANSI code page. A value that fits is filled up with blanks
// after it (PadRightB), blanks before it (PadLeftB) or "0" before it
// (PadZeroB); a longer one keeps its first n bytes whatever the alignment (a
// double-byte character cut there leaves a blank). Null gives n blanks, or
// n "0" for PadZeroB. Numbers are taken in their general text form.

#include <QByteArray>
#include <QVariant>

QByteArray PadRightB(const QVariant& value, int n);
QByteArray PadLeftB(const QVariant& value, int n);
QByteArray PadZeroB(const QVariant& value, int n);
