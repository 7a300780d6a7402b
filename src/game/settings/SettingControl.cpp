// A setting on a widget.
#include "game/settings/SettingControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Setting.h"
#include "platform/ui/Widgets.h"

#include <cmath>

namespace kokoro {

// Ties one stored setting to one widget in both directions. Start looks the setting up by key,
// checks that the widget can show it, then connects the two: a change of the setting runs Show,
// and a change of the widget runs Take. Show writes to the widget without notifying, which keeps
// the two from calling each other in a circle.
SettingControl::~SettingControl() { Leave(); }

void SettingControl::OnDestroy() { Leave(); }

void SettingControl::Leave() {
    // The connected callback holds this object's pointer, so it has to go before the object does.
    // Zeroing the id makes a second call, from the destructor after OnDestroy, do nothing.
    if (setting_ && listener_) setting_->changed.Disconnect(listener_);
    listener_ = 0;
}

void SettingControl::Start() {
    setting_ = SettingBase::Find(setting);
    Widget* widget = _widget.get();
    auto* toggle = widget ? widget->As<Toggle>() : nullptr;
    auto* slider = widget ? widget->As<Slider>() : nullptr;
    auto* dropdown = widget ? widget->As<Dropdown>() : nullptr;
    // What each widget can show: a toggle two choices, a dropdown its choices, a slider a number.
    bool fits = setting_ && ((toggle && setting_->choiceCount() == 2) || (dropdown && setting_->choiceCount() > 0) ||
                             (slider && setting_->type() != SettingBase::Type::String));
    if (!fits) {
        Log::Warn("settings: the widget of '" + gameObject().name + "' cannot show the setting '" + setting + "'");
        // With no setting, Take returns at once and Leave has nothing to disconnect.
        setting_ = nullptr;
        enabled = false;
        return;
    }
    // The value is read before the first Show, which displays the current one.
    setting_->ReadValue();
    Show();
    listener_ = setting_->changed.Connect([this] { Show(); });
    auto take = [this](const Arg& v) { Take(v); };
    if (toggle) toggle->onValueChanged.AddListener(take);
    else if (slider) slider->onValueChanged.AddListener(take);
    else dropdown->onValueChanged.AddListener(take);
}

void SettingControl::Show() {
    SettingBase::Value v = setting_->CurrentValue();
    Widget* widget = _widget.get();
    // Showing the setting is not a pick: the widget's change must not store it again.
    if (auto* toggle = widget->As<Toggle>()) {
        // Choice 1 is on; choice 0 is off, the same mapping Take uses.
        toggle->SetIsOnWithoutNotify(setting_->ChoiceIndex(v) == 1);
    } else if (auto* dropdown = widget->As<Dropdown>()) {
        dropdown->SetValueWithoutNotify(setting_->ChoiceIndex(v));
    } else if (auto* slider = widget->As<Slider>()) {
        // A slider works in floats, so an int setting is converted; text settings were turned away
        // in Start.
        slider->SetValueWithoutNotify(std::holds_alternative<int>(v) ? float(std::get<int>(v)) : std::get<float>(v));
    }
}

void SettingControl::Take(const Arg& picked) {
    if (!setting_) return;
    Widget* widget = _widget.get();
    if (auto* toggle = widget->As<Toggle>()) {
        setting_->SetValue(setting_->choiceValue(toggle->isOn ? 1 : 0));
    } else if (auto* dropdown = widget->As<Dropdown>()) {
        int i = dropdown->value;
        // An index outside the choices, such as -1, stores nothing.
        if (i >= 0 && size_t(i) < setting_->choiceCount()) setting_->SetValue(setting_->choiceValue(size_t(i)));
    } else if (setting_->type() == SettingBase::Type::Int) {
        // Rounded, not cut off: 2.7 stores 3.
        setting_->SetValue(int(std::lround(ArgToFloat(picked))));
    } else {
        setting_->SetValue(ArgToFloat(picked));
    }
}

void SettingControl::Describe(Schema<SettingControl>& s) {
    s.Field("setting", &SettingControl::setting).Field("_widget", &SettingControl::_widget);
}

}  // namespace kokoro
