#pragma once

#include "platform/app/form.h"

namespace falvik {

// A form dragged by a 30 pixel strip at its top, as the game by its title:
// the core's tests and a backend's share it.
class CaptionStripForm : public TForm {
protected:
    void WMNCHitTest(TWMNCHitTest& Message) override {
        TForm::WMNCHitTest(Message);
        if (Message.Result == HTCLIENT && Message.YPos - Top() < 30) {
            Message.Result = HTCAPTION;
        }
    }
};

} // namespace falvik
