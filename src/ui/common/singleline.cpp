/*
 * Gives a line edit a validator that marks any text containing a control character Invalid, as
 * hasControlCharacter judges it. A line edit rejects an edit whose result is Invalid.
 */
#include "common/singleline.h"

#include "config/configstore.h"

#include <QLineEdit>
#include <QValidator>

namespace qv::ui {

namespace {

class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return hasControlCharacter(input) ? Invalid : Acceptable;
    }
};

}  // namespace

QLineEdit* refuseControlCharacters(QLineEdit* box)
{
    box->setValidator(new SingleLineValidator(box));
    return box;
}

}  // namespace qv::ui
