/*
 * Classifies controls by their place in the layout table, without keeping any state.
 */
#include "PageControls.h"

namespace quindor::web::site {

bool ShownAtStart(const layout::Control& control) {
    // Climbs from container to container, so a control nested deeper in the hidden panel counts as
    // hidden too.
    for (const layout::Control* at = &control; at->name != layout::kWindowName;) {
        if (at->name == kHiddenAtStart) {
            return false;
        }
        if (at->container == layout::kWindowName) {
            return true;
        }
        at = &layout::Find(at->container);
    }
    return true;
}

bool OnBanner(const layout::Control& control) {
    // A bottom edge level with the banner's still counts.
    return control.container == layout::kWindowName && control.kind != layout::Kind::Frame &&
           control.rect.Bottom() <= layout::kBannerSize.height;
}

bool HasRoom(const layout::Control& control) {
    return control.kind == layout::Kind::Label && control.text.empty() && !OnBanner(control);
}

}  // namespace quindor::web::site
