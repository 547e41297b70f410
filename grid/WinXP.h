#pragma once
// TWinXP: a component a form carries to show that the application uses visual styles.
// It has no properties; a form may hold one.
#include "platform/rtl/Component.h"

class TWinXP : public TComponent {
public:
    // Raises "Control parent must be a form!" for an owner that is no form and "Only one
    // instance of TWinXP allowed on form" when the form already holds one; the component
    // is then not made.
    explicit TWinXP(TComponent* AOwner);
};
