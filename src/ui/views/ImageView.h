#pragma once

#include "ui/views/View.h"

namespace tamril::ui {

// A named picture of the resources, stretched to the frame.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {}, std::string imageName = {});
    const char* className() const override { return "ImageView"; }

    const std::string& imageName() const { return m_imageName; }
    void setImageName(std::string name);

    void paint(Painter&) const override;
    std::string describe() const override;

private:
    std::string m_imageName;
};

}
