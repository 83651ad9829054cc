#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the X server shows inside a desktop window's area, the plug-in's embedded native view included (JUCE
    can only draw its own components). */
juce::Image grabWindowArea (juce::Component& onDesktop, juce::Rectangle<int> area);
