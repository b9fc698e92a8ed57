#pragma once

#include <QComboBox>

namespace quindor {

// The select-only drop-down list of the ages, with nothing chosen at first.
// Screen readers find the chosen age as the list's value and as its text: Qt
// gives a combo box neither a text nor a selection on Linux's accessibility
// bus, and without one of them Orca finds no value to read ("where am I").
class AgeList : public QComboBox {
    Q_OBJECT

public:
    explicit AgeList(QWidget* parent = nullptr);
};

}  // namespace quindor
