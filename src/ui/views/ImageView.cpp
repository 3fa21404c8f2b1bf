#include "ui/views/ImageView.h"

namespace tamril::ui {

ImageView::ImageView(Rect frame, std::string imageName)
    : View(frame)
    , m_imageName(std::move(imageName))
{
    // As on the platform: an image view lets touches through to what lies under it.
    setUserInteractionEnabled(false);
}

void ImageView::setImageName(std::string name)
{
    if (m_imageName == name)
        return;
    m_imageName = std::move(name);
    setNeedsDisplay();
}

void ImageView::paint(Painter& painter) const
{
    if (!m_imageName.empty())
        painter.drawImage(bounds(), m_imageName);
}

std::string ImageView::describe() const { return m_imageName.empty() ? std::string() : "image \"" + m_imageName + "\""; }

}
