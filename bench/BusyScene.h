#pragma once

// The busy play screen of the render benchmarks, shared with the cairo peer benchmark so that
// both draw the very same display tree.

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace bench {

/// A busy play screen at the design size: a background, a few hundred shapes (buttons, coins,
/// outlined panels), some greyed-out buttons, a dozen text fields with a counter that changes
/// every frame, and textures drawn scaled and turned.
struct BusyScene {
    /// `copies` sets of the objects over the same stage, each from a seed of its own.
    explicit BusyScene(int copies = 1) : stage(std::make_shared<rt::Stage>(640, 960)) {
        for (int copy = 0; copy < copies; ++copy)
            add(static_cast<unsigned>(7 + copy));
    }

    void add(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> x(0, 640), y(0, 960), size(12, 60), unit(0, 1);

        if (stage->numChildren() == 0) {
            auto background = std::make_shared<rt::Shape>();
            auto& bg = background->graphics();
            bg.beginGradientFill(rt::Graphics::GradientType::Linear, {0x88CCFF, 0xFFEEAA}, {1, 1}, {0, 255},
                                 rt::Matrix::createGradientBox(640, 960, 1.5708, 0, 0));
            bg.drawRect(0, 0, 640, 960);
            stage->addChild(background);
        }

        for (int i = 0; i < 300; ++i) {
            auto shape = std::make_shared<rt::Shape>();
            auto& g = shape->graphics();
            const double s = size(rng);
            switch (i % 4) {
            case 0:
                g.beginFill(0xFFCC33);
                g.lineStyle(2, 0x885500);
                g.drawCircle(0, 0, s / 2);
                break;
            case 1:
                g.beginFill(0x44AA66, 0.8);
                g.drawRoundRect(-s, -s / 2, 2 * s, s, 16);
                break;
            case 2:
                g.lineStyle(3, 0x224488);
                g.moveTo(-s, 0);
                g.curveTo(0, -s, s, 0);
                g.curveTo(0, s, -s, 0);
                break;
            default:
                g.beginFill(0xCC3344);
                g.drawPolygon({{0, -s / 2}, {s / 2, s / 2}, {-s / 2, s / 2}});
                break;
            }
            shape->setX(x(rng));
            shape->setY(y(rng));
            shape->setRotation(unit(rng) * 360);
            shapes.push_back(shape);
            stage->addChild(shape);
        }

        // Disabled buttons: greyscale filter on a small group each.
        const double w[3] = {0.3086, 0.6094, 0.082};
        const rt::ColorMatrixFilter grey(
            {w[0], w[1], w[2], 0, 0, w[0], w[1], w[2], 0, 0, w[0], w[1], w[2], 0, 0, 0, 0, 0, 1, 0});
        for (int i = 0; i < 6; ++i) {
            auto button = std::make_shared<rt::Sprite>();
            button->graphics().beginFill(0x3388EE);
            button->graphics().drawRoundRect(0, 0, 120, 60, 20);
            button->setX(20 + (i % 3) * 200);
            button->setY(820 + (i / 3) * 70);
            button->setFilters({grey});
            stage->addChild(button);
        }

        auto texture = std::make_shared<rt::BitmapData>(64, 64, true, 0xFF336699);
        for (int i = 0; i < 64; ++i)
            texture->setPixel32(i, i, 0xFFFFFFFF);
        for (int i = 0; i < 40; ++i) {
            auto bitmap = std::make_shared<rt::Bitmap>(texture, true);
            bitmap->setX(x(rng));
            bitmap->setY(y(rng));
            bitmap->setRotation(unit(rng) * 90);
            bitmap->setScaleX(0.5 + unit(rng));
            bitmap->setScaleY(0.5 + unit(rng));
            stage->addChild(bitmap);
        }

        rt::TextFormat format;
        format.size = 24;
        format.color = 0x202020;
        for (int i = 0; i < 12; ++i) {
            auto field = std::make_shared<rt::TextField>();
            field->setDefaultTextFormat(format);
            field->setWidth(300);
            field->setHeight(40);
            field->setX(20 + (i % 2) * 320);
            field->setY(40 + (i / 2) * 50);
            field->setText("Lemons per second " + std::to_string(i * 1234 + seed * 7));
            stage->addChild(field);
            texts.push_back(field);
        }
    }

    /// What changes between frames in play: shapes drift, the counter counts.
    void step(int frame) {
        for (std::size_t i = 0; i < shapes.size(); i += 3)
            shapes[i]->setX(shapes[i]->x() + ((frame & 1) ? 0.7 : -0.7));
        texts.front()->setText(std::to_string(1000000 + frame));
    }

    std::shared_ptr<rt::Stage> stage;
    std::vector<std::shared_ptr<rt::Shape>> shapes;
    std::vector<std::shared_ptr<rt::TextField>> texts;
};

} // namespace bench
