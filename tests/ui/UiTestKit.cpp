/*
 * Test helpers that paint components into images, save renders as PNG files, build synthetic mouse
 * events, drive a window peer with timed button presses and compare pixels. Renders feed the pixel
 * helpers. channelDistance, imagesEqual and containsColour are how tests decide whether a colour
 * was drawn. WindowMouse keeps its own clock and advances it on every event it sends, so the
 * spacing between events decides whether two presses form a double click.
 */
#include "UiTestKit.h"

#include <algorithm>
#include <cstdlib>

namespace quorvelle_ui_test
{

juce::Image renderComponent (juce::Component& component, float scale)
{
    // Size is rounded at the scale and kept at least 1 pixel, so a component with zero size still
    // gives a valid image; e.g. 78x32 at scale 4 gives 312x128.
    const int width = std::max (1, juce::roundToInt (static_cast<float> (component.getWidth()) * scale));
    const int height = std::max (1, juce::roundToInt (static_cast<float> (component.getHeight()) * scale));
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // The scale is applied as a transform, so paint code draws in its usual unscaled coordinates.
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

juce::File saveRender (const juce::String& name, const juce::Image& image)
{
    const auto folder = juce::File (QUORVELLE_TEST_ARTEFACTS_DIR).getChildFile ("ui-renders");
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    // JUCE's FileOutputStream writes at the end of an existing file, so the old render is deleted
    // first. If the stream fails to open, nothing is written but the file is still returned.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (image, out);
    return file;
}

juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition, int clicks)
{
    // One timestamp serves as both the event time and the mouse-down time, the left button is
    // always reported, and the event counts as dragged only when position and downPosition differ.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             downPosition,
                             now,
                             clicks,
                             position != downPosition);
}

void WindowMouse::click (juce::Point<float> at)
{
    send (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    // A press with the left button, then a release with no buttons, at the same point.
    send (at, juce::ModifierKeys());
}

void WindowMouse::doubleClick (juce::Point<float> at)
{
    click (at);
    click (at);
}

void WindowMouse::pause()
{
    // One second is added, far more than the 40 ms step, so the next press does not join the
    // previous click.
    time += 1000;
}

void WindowMouse::send (juce::Point<float> at, juce::ModifierKeys buttons)
{
    // Each event comes 40 ms after the last, which keeps the two presses of doubleClick close
    // together.
    time += 40;
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, buttons, juce::MouseInputSource::defaultPressure,
                           juce::MouseInputSource::defaultOrientation, time);
}

std::uint32_t argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    // Only red, green and blue are compared and the largest gap wins; e.g. (10,20,30) against
    // (12,15,30) gives 5.
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    // Images of different size never match; otherwise every pixel must be identical, alpha
    // included.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

bool containsColour (const juce::Image& image, juce::Colour colour, int tolerance)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (channelDistance (image.getPixelAt (x, y), colour) <= tolerance && image.getPixelAt (x, y).getAlpha() == 255)
                return true;
    return false;
}

} // namespace quorvelle_ui_test
