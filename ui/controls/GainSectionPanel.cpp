/*
 * Stores the three layout flags for gain-section panels and lays the panel out again only when one
 * of them actually changes.
 */
#include "ui/controls/GainSectionPanel.h"

namespace pellingworth::ui_pro::controls
{

GainSectionPanel::GainSectionPanel() = default;
GainSectionPanel::~GainSectionPanel() = default;

void GainSectionPanel::setFlag (bool& flag, bool value)
{
    // Repeated calls with the same value skip the relayout.
    if (flag == value)
        return;
    flag = value;
    resized();
}

void GainSectionPanel::setSingleKnobMode (bool single) { setFlag (singleKnobMode, single); }
void GainSectionPanel::setInputAutoGain (bool on) { setFlag (inputAutoGain, on); }
void GainSectionPanel::setOutputAutoGain (bool on) { setFlag (outputAutoGain, on); }

} // namespace pellingworth::ui_pro::controls
