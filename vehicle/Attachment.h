#pragma once
// What a slot variant is: a purely visual piece (DefensiveAttachment) or a turret (OffensiveAttachment).

#include "platform/core/GameObject.h"
#include "vehicle/AttachmentData.h"

class Attachment : public engine::Component {
public:
    AttachmentData attachmentData;  // scene data
};

/// Armour, wheels and bare mounts: nothing but looks.
class DefensiveAttachment : public Attachment {};
