/*
 * Provides the texture's class record; its stream methods transfer nothing and report success.
 */
#include "scene/gl_texture.h"

#include "scene/gl_object_init.h"

GLClass* GLTexture::GetClass() const { return ClassRecord(); }

GLClass* GLTexture::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLTexture); }

bool GLTexture::Write(GLIstream&) const { return true; }

bool GLTexture::Read(GLIstream&) { return true; }
