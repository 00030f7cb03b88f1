/*
 * Builds a card from two sprite copies made in OnAwake and a picture copied later, and switches
 * which of them are active. A caller first hands over the templates with InitWithPictures, then
 * deals with SetPictureIndex and turns with SetIsOpen. isOpen holds the wanted state and
 * isShowingFront the visible one; SetIsOpen starts the Flip routine when they differ, and ShowSide
 * brings the objects in line. The routine reads isOpen again as it runs, so a later change reaches
 * a flip already under way.
 */
#include "minigames/card_memory.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "framework/assets.h"
#include "minigames/picture.h"

using namespace bs;

BS_REGISTER_COMPONENT(CardMemory);
void CardMemory::DescribeFields(TypeBuilder<CardMemory>& t) {
    t.Field("sprFront", &CardMemory::sprFront).Private().NonSerialized();
    t.Field("sprBack", &CardMemory::sprBack).Private().NonSerialized();
    t.Field("nCurPictureIndex", &CardMemory::nCurPictureIndex).Private().NonSerialized();
    t.Field("curPicture", &CardMemory::curPicture).Private().NonSerialized();
    t.Field("isOpen", &CardMemory::isOpen).Private().NonSerialized();
}

namespace {
KitSprite* MakePart(const Ref<KitSprite>& tpl, SceneObject* card) {
    const KitSprite* t = tpl.get();
    if (!t) return nullptr;
    KitSprite* part = Instantiate(t, card->Position(), card->EulerAngles());
    if (part) part->GetSceneObject()->SetParent(card, true);
    return part;
}
// Ease in and out (smoothstep): the squeeze starts and lands softly.
float Ease(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
}  // namespace

void CardMemory::OnAwake() {
    CheckedBehaviour::OnAwake();
    Assets* assets = Assets::Instance();
    if (!assets) return;
    sprFront = MakePart(assets->cardMemoryFront, GetSceneObject());
    sprBack = MakePart(assets->cardMemoryBack, GetSceneObject());
    ShowSide(isOpen);
}

// Keeps the address of the list, not a copy, so the list has to outlive the card's use of it, and
// SetPictureIndex sees its contents as they are then.
void CardMemory::InitWithPictures(const std::vector<Ref<Picture>>& templates) { templatesPictures = &templates; }

Vec3 CardMemory::Size() const {
    const KitSprite* back = sprBack.get();
    const BoxCollider* box = back ? back->GetComponent<BoxCollider>() : nullptr;
    return box ? box->EffectiveSize() : Vec3{};
}

void CardMemory::ShowSide(bool front) {
    isShowingFront = front;
    if (KitSprite* f = sprFront.get()) f->GetSceneObject()->SetActive(front);
    if (KitSprite* b = sprBack.get()) b->GetSceneObject()->SetActive(!front);
    if (Picture* p = curPicture.get()) p->GetSceneObject()->SetActive(front);
}

void CardMemory::SetIsOpen(bool open) {
    isOpen = open;
    if (isFlipping) return;  // the running flip shows the latest state at its middle
    if (isShowingFront == isOpen) {
        // Nothing to turn; a picture dealt meanwhile still has to match the side shown.
        ShowSide(isOpen);
        return;
    }
    StartRoutine(Flip());
}

Routine CardMemory::Flip() {
    isFlipping = true;
    SceneObject* o = GetSceneObject();
    // Read while the card is at rest: isFlipping keeps a second routine from starting, which would
    // otherwise take a half-squeezed width as the base.
    flipBaseScaleX = o->localScale.x;
    const float half = FLIP_SECONDS * 0.5f;
    // A change of mind while turning turns the card once more.
    while (isShowingFront != isOpen) {
        float t = 0;
        bool turned = false;
        while (t < FLIP_SECONDS) {
            co_await NextFrame();
            t += Time::deltaTime();
            float width;
            if (t < half) {
                // With half at 0.125 s, t = 0.0625 gives Ease(0.5) = 0.5, so the card is at half
                // its width.
                width = 1 - Ease(t / half);
            } else {
                if (!turned) {
                    // Changed where the width is near nothing. isOpen is read here and not at the
                    // start, so a second SetIsOpen during the first half simply cancels the change
                    // of side.
                    ShowSide(isOpen);
                    turned = true;
                }
                width = Ease((t - half) / half);
            }
            o->localScale.x = flipBaseScaleX * width;
        }
        if (!turned) ShowSide(isOpen);
        o->localScale.x = flipBaseScaleX;
    }
    isFlipping = false;
}

void CardMemory::SetPictureIndex(int index) {
    if (!templatesPictures) Log::Error("Must call InitWithPictures before setting PictureIndex!");
    if (nCurPictureIndex >= 0)
        if (Picture* p = curPicture.get()) Destroy(p->GetSceneObject());
    // Stored before the checks below, so an index outside the list is still what PictureIndex
    // reports, with no picture on the card.
    nCurPictureIndex = index;
    curPicture.Reset();
    if (index < 0 || !templatesPictures || static_cast<size_t>(index) >= templatesPictures->size()) return;
    const Picture* tpl = (*templatesPictures)[static_cast<size_t>(index)].get();
    if (!tpl) return;
    SceneObject* card = GetSceneObject();
    const Vec3 at = card->Position();
    Picture* pic = Instantiate(tpl, Vec3{at.x, at.y, at.z - 0.1f}, card->EulerAngles());
    if (!pic) return;
    curPicture = pic;
    SceneObject* po = pic->GetSceneObject();
    po->SetParent(card, true);
    Assets* assets = Assets::Instance();
    const float s = assets ? assets->spriteOnCardScale : 1;
    // Set after parenting, so the scale is relative to the card whatever SetParent made of it.
    po->localScale = {s, s, s};
}

bool CardMemory::isOjbectPartOfCard(const SceneObject* obj) const {
    if (!obj) return false;
    if (const KitSprite* b = sprBack.get(); b && b->GetSceneObject() == obj) return true;
    if (const KitSprite* f = sprFront.get(); f && f->GetSceneObject() == obj) return true;
    // A card without a picture (an odd card count leaves one) contains no picture sprites.
    const Picture* p = curPicture.get();
    return p && p->ContainsObject(obj);
}
