#pragma once
// OpenGL 3.3 core for the renderer's own .cpp files (includes GL: never
// include this from a public header). The types and enums are those of
// <GL/glcorearb.h>; each function is a pointer of the same name (glClear,
// glDrawArrays, ...), so call sites read as plain GL, filled by gl::Load once
// a window's context exists, through SDL_GL_GetProcAddress. The GL library is
// the one SDL opens for the window: a headless run, a test or a tool loads no
// GL code at all. (A linked loader library cost every process ~3,500 symbol
// lookups at start.)
//
// The pointers are hidden inside libsortie: exported under the GL names they
// would stand in for the GL library's own functions. Calling one before a
// successful gl::Load crashes (a null pointer). The list is the whole of 3.3
// core, so any 3.3 function can be called without touching this file.
#include <GL/glcorearb.h>

#include <string>

// X(name, pointer type) for every function of OpenGL 1.0 to 3.3 core.
#define SORTIE_GL_FUNCTIONS(X) \
  /* 1.0 */ \
  X(glCullFace, PFNGLCULLFACEPROC) X(glFrontFace, PFNGLFRONTFACEPROC) X(glHint, PFNGLHINTPROC)                       \
  X(glLineWidth, PFNGLLINEWIDTHPROC) X(glPointSize, PFNGLPOINTSIZEPROC) X(glPolygonMode, PFNGLPOLYGONMODEPROC)       \
  X(glScissor, PFNGLSCISSORPROC) X(glTexParameterf, PFNGLTEXPARAMETERFPROC)                                          \
  X(glTexParameterfv, PFNGLTEXPARAMETERFVPROC) X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                            \
  X(glTexParameteriv, PFNGLTEXPARAMETERIVPROC) X(glTexImage1D, PFNGLTEXIMAGE1DPROC)                                  \
  X(glTexImage2D, PFNGLTEXIMAGE2DPROC) X(glDrawBuffer, PFNGLDRAWBUFFERPROC) X(glClear, PFNGLCLEARPROC)               \
  X(glClearColor, PFNGLCLEARCOLORPROC) X(glClearStencil, PFNGLCLEARSTENCILPROC)                                      \
  X(glClearDepth, PFNGLCLEARDEPTHPROC) X(glStencilMask, PFNGLSTENCILMASKPROC) X(glColorMask, PFNGLCOLORMASKPROC)     \
  X(glDepthMask, PFNGLDEPTHMASKPROC) X(glDisable, PFNGLDISABLEPROC) X(glEnable, PFNGLENABLEPROC)                     \
  X(glFinish, PFNGLFINISHPROC) X(glFlush, PFNGLFLUSHPROC) X(glBlendFunc, PFNGLBLENDFUNCPROC)                         \
  X(glLogicOp, PFNGLLOGICOPPROC) X(glStencilFunc, PFNGLSTENCILFUNCPROC) X(glStencilOp, PFNGLSTENCILOPPROC)           \
  X(glDepthFunc, PFNGLDEPTHFUNCPROC) X(glPixelStoref, PFNGLPIXELSTOREFPROC) X(glPixelStorei, PFNGLPIXELSTOREIPROC)   \
  X(glReadBuffer, PFNGLREADBUFFERPROC) X(glReadPixels, PFNGLREADPIXELSPROC) X(glGetBooleanv, PFNGLGETBOOLEANVPROC)   \
  X(glGetDoublev, PFNGLGETDOUBLEVPROC) X(glGetError, PFNGLGETERRORPROC) X(glGetFloatv, PFNGLGETFLOATVPROC)           \
  X(glGetIntegerv, PFNGLGETINTEGERVPROC) X(glGetString, PFNGLGETSTRINGPROC) X(glGetTexImage, PFNGLGETTEXIMAGEPROC)   \
  X(glGetTexParameterfv, PFNGLGETTEXPARAMETERFVPROC) X(glGetTexParameteriv, PFNGLGETTEXPARAMETERIVPROC)              \
  X(glGetTexLevelParameterfv, PFNGLGETTEXLEVELPARAMETERFVPROC)                                                       \
  X(glGetTexLevelParameteriv, PFNGLGETTEXLEVELPARAMETERIVPROC) X(glIsEnabled, PFNGLISENABLEDPROC)                    \
  X(glDepthRange, PFNGLDEPTHRANGEPROC) X(glViewport, PFNGLVIEWPORTPROC)                                              \
  /* 1.1 */ \
  X(glDrawArrays, PFNGLDRAWARRAYSPROC) X(glDrawElements, PFNGLDRAWELEMENTSPROC)                                      \
  X(glGetPointerv, PFNGLGETPOINTERVPROC) X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC)                                  \
  X(glCopyTexImage1D, PFNGLCOPYTEXIMAGE1DPROC) X(glCopyTexImage2D, PFNGLCOPYTEXIMAGE2DPROC)                          \
  X(glCopyTexSubImage1D, PFNGLCOPYTEXSUBIMAGE1DPROC) X(glCopyTexSubImage2D, PFNGLCOPYTEXSUBIMAGE2DPROC)              \
  X(glTexSubImage1D, PFNGLTEXSUBIMAGE1DPROC) X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                              \
  X(glBindTexture, PFNGLBINDTEXTUREPROC) X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                \
  X(glGenTextures, PFNGLGENTEXTURESPROC) X(glIsTexture, PFNGLISTEXTUREPROC)                                          \
  /* 1.2 */ \
  X(glDrawRangeElements, PFNGLDRAWRANGEELEMENTSPROC) X(glTexImage3D, PFNGLTEXIMAGE3DPROC)                            \
  X(glTexSubImage3D, PFNGLTEXSUBIMAGE3DPROC) X(glCopyTexSubImage3D, PFNGLCOPYTEXSUBIMAGE3DPROC)                      \
  /* 1.3 */ \
  X(glActiveTexture, PFNGLACTIVETEXTUREPROC) X(glSampleCoverage, PFNGLSAMPLECOVERAGEPROC)                            \
  X(glCompressedTexImage3D, PFNGLCOMPRESSEDTEXIMAGE3DPROC) X(glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC)  \
  X(glCompressedTexImage1D, PFNGLCOMPRESSEDTEXIMAGE1DPROC)                                                           \
  X(glCompressedTexSubImage3D, PFNGLCOMPRESSEDTEXSUBIMAGE3DPROC)                                                     \
  X(glCompressedTexSubImage2D, PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC)                                                     \
  X(glCompressedTexSubImage1D, PFNGLCOMPRESSEDTEXSUBIMAGE1DPROC)                                                     \
  X(glGetCompressedTexImage, PFNGLGETCOMPRESSEDTEXIMAGEPROC)                                                         \
  /* 1.4 */ \
  X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC) X(glMultiDrawArrays, PFNGLMULTIDRAWARRAYSPROC)                  \
  X(glMultiDrawElements, PFNGLMULTIDRAWELEMENTSPROC) X(glPointParameterf, PFNGLPOINTPARAMETERFPROC)                  \
  X(glPointParameterfv, PFNGLPOINTPARAMETERFVPROC) X(glPointParameteri, PFNGLPOINTPARAMETERIPROC)                    \
  X(glPointParameteriv, PFNGLPOINTPARAMETERIVPROC) X(glBlendColor, PFNGLBLENDCOLORPROC)                              \
  X(glBlendEquation, PFNGLBLENDEQUATIONPROC)                                                                         \
  /* 1.5 */ \
  X(glGenQueries, PFNGLGENQUERIESPROC) X(glDeleteQueries, PFNGLDELETEQUERIESPROC) X(glIsQuery, PFNGLISQUERYPROC)     \
  X(glBeginQuery, PFNGLBEGINQUERYPROC) X(glEndQuery, PFNGLENDQUERYPROC) X(glGetQueryiv, PFNGLGETQUERYIVPROC)         \
  X(glGetQueryObjectiv, PFNGLGETQUERYOBJECTIVPROC) X(glGetQueryObjectuiv, PFNGLGETQUERYOBJECTUIVPROC)                \
  X(glBindBuffer, PFNGLBINDBUFFERPROC) X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                    \
  X(glGenBuffers, PFNGLGENBUFFERSPROC) X(glIsBuffer, PFNGLISBUFFERPROC) X(glBufferData, PFNGLBUFFERDATAPROC)         \
  X(glBufferSubData, PFNGLBUFFERSUBDATAPROC) X(glGetBufferSubData, PFNGLGETBUFFERSUBDATAPROC)                        \
  X(glMapBuffer, PFNGLMAPBUFFERPROC) X(glUnmapBuffer, PFNGLUNMAPBUFFERPROC)                                          \
  X(glGetBufferParameteriv, PFNGLGETBUFFERPARAMETERIVPROC) X(glGetBufferPointerv, PFNGLGETBUFFERPOINTERVPROC)        \
  /* 2.0 */ \
  X(glBlendEquationSeparate, PFNGLBLENDEQUATIONSEPARATEPROC) X(glDrawBuffers, PFNGLDRAWBUFFERSPROC)                  \
  X(glStencilOpSeparate, PFNGLSTENCILOPSEPARATEPROC) X(glStencilFuncSeparate, PFNGLSTENCILFUNCSEPARATEPROC)          \
  X(glStencilMaskSeparate, PFNGLSTENCILMASKSEPARATEPROC) X(glAttachShader, PFNGLATTACHSHADERPROC)                    \
  X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC) X(glCompileShader, PFNGLCOMPILESHADERPROC)                    \
  X(glCreateProgram, PFNGLCREATEPROGRAMPROC) X(glCreateShader, PFNGLCREATESHADERPROC)                                \
  X(glDeleteProgram, PFNGLDELETEPROGRAMPROC) X(glDeleteShader, PFNGLDELETESHADERPROC)                                \
  X(glDetachShader, PFNGLDETACHSHADERPROC) X(glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC)          \
  X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) X(glGetActiveAttrib, PFNGLGETACTIVEATTRIBPROC)      \
  X(glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC) X(glGetAttachedShaders, PFNGLGETATTACHEDSHADERSPROC)              \
  X(glGetAttribLocation, PFNGLGETATTRIBLOCATIONPROC) X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                        \
  X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) X(glGetShaderiv, PFNGLGETSHADERIVPROC)                          \
  X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) X(glGetShaderSource, PFNGLGETSHADERSOURCEPROC)                    \
  X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) X(glGetUniformfv, PFNGLGETUNIFORMFVPROC)                      \
  X(glGetUniformiv, PFNGLGETUNIFORMIVPROC) X(glGetVertexAttribdv, PFNGLGETVERTEXATTRIBDVPROC)                        \
  X(glGetVertexAttribfv, PFNGLGETVERTEXATTRIBFVPROC) X(glGetVertexAttribiv, PFNGLGETVERTEXATTRIBIVPROC)              \
  X(glGetVertexAttribPointerv, PFNGLGETVERTEXATTRIBPOINTERVPROC) X(glIsProgram, PFNGLISPROGRAMPROC)                  \
  X(glIsShader, PFNGLISSHADERPROC) X(glLinkProgram, PFNGLLINKPROGRAMPROC) X(glShaderSource, PFNGLSHADERSOURCEPROC)   \
  X(glUseProgram, PFNGLUSEPROGRAMPROC) X(glUniform1f, PFNGLUNIFORM1FPROC) X(glUniform2f, PFNGLUNIFORM2FPROC)         \
  X(glUniform3f, PFNGLUNIFORM3FPROC) X(glUniform4f, PFNGLUNIFORM4FPROC) X(glUniform1i, PFNGLUNIFORM1IPROC)           \
  X(glUniform2i, PFNGLUNIFORM2IPROC) X(glUniform3i, PFNGLUNIFORM3IPROC) X(glUniform4i, PFNGLUNIFORM4IPROC)           \
  X(glUniform1fv, PFNGLUNIFORM1FVPROC) X(glUniform2fv, PFNGLUNIFORM2FVPROC) X(glUniform3fv, PFNGLUNIFORM3FVPROC)     \
  X(glUniform4fv, PFNGLUNIFORM4FVPROC) X(glUniform1iv, PFNGLUNIFORM1IVPROC) X(glUniform2iv, PFNGLUNIFORM2IVPROC)     \
  X(glUniform3iv, PFNGLUNIFORM3IVPROC) X(glUniform4iv, PFNGLUNIFORM4IVPROC)                                          \
  X(glUniformMatrix2fv, PFNGLUNIFORMMATRIX2FVPROC) X(glUniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC)                  \
  X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) X(glValidateProgram, PFNGLVALIDATEPROGRAMPROC)                    \
  X(glVertexAttrib1d, PFNGLVERTEXATTRIB1DPROC) X(glVertexAttrib1dv, PFNGLVERTEXATTRIB1DVPROC)                        \
  X(glVertexAttrib1f, PFNGLVERTEXATTRIB1FPROC) X(glVertexAttrib1fv, PFNGLVERTEXATTRIB1FVPROC)                        \
  X(glVertexAttrib1s, PFNGLVERTEXATTRIB1SPROC) X(glVertexAttrib1sv, PFNGLVERTEXATTRIB1SVPROC)                        \
  X(glVertexAttrib2d, PFNGLVERTEXATTRIB2DPROC) X(glVertexAttrib2dv, PFNGLVERTEXATTRIB2DVPROC)                        \
  X(glVertexAttrib2f, PFNGLVERTEXATTRIB2FPROC) X(glVertexAttrib2fv, PFNGLVERTEXATTRIB2FVPROC)                        \
  X(glVertexAttrib2s, PFNGLVERTEXATTRIB2SPROC) X(glVertexAttrib2sv, PFNGLVERTEXATTRIB2SVPROC)                        \
  X(glVertexAttrib3d, PFNGLVERTEXATTRIB3DPROC) X(glVertexAttrib3dv, PFNGLVERTEXATTRIB3DVPROC)                        \
  X(glVertexAttrib3f, PFNGLVERTEXATTRIB3FPROC) X(glVertexAttrib3fv, PFNGLVERTEXATTRIB3FVPROC)                        \
  X(glVertexAttrib3s, PFNGLVERTEXATTRIB3SPROC) X(glVertexAttrib3sv, PFNGLVERTEXATTRIB3SVPROC)                        \
  X(glVertexAttrib4Nbv, PFNGLVERTEXATTRIB4NBVPROC) X(glVertexAttrib4Niv, PFNGLVERTEXATTRIB4NIVPROC)                  \
  X(glVertexAttrib4Nsv, PFNGLVERTEXATTRIB4NSVPROC) X(glVertexAttrib4Nub, PFNGLVERTEXATTRIB4NUBPROC)                  \
  X(glVertexAttrib4Nubv, PFNGLVERTEXATTRIB4NUBVPROC) X(glVertexAttrib4Nuiv, PFNGLVERTEXATTRIB4NUIVPROC)              \
  X(glVertexAttrib4Nusv, PFNGLVERTEXATTRIB4NUSVPROC) X(glVertexAttrib4bv, PFNGLVERTEXATTRIB4BVPROC)                  \
  X(glVertexAttrib4d, PFNGLVERTEXATTRIB4DPROC) X(glVertexAttrib4dv, PFNGLVERTEXATTRIB4DVPROC)                        \
  X(glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC) X(glVertexAttrib4fv, PFNGLVERTEXATTRIB4FVPROC)                        \
  X(glVertexAttrib4iv, PFNGLVERTEXATTRIB4IVPROC) X(glVertexAttrib4s, PFNGLVERTEXATTRIB4SPROC)                        \
  X(glVertexAttrib4sv, PFNGLVERTEXATTRIB4SVPROC) X(glVertexAttrib4ubv, PFNGLVERTEXATTRIB4UBVPROC)                    \
  X(glVertexAttrib4uiv, PFNGLVERTEXATTRIB4UIVPROC) X(glVertexAttrib4usv, PFNGLVERTEXATTRIB4USVPROC)                  \
  X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                                                             \
  /* 2.1 */ \
  X(glUniformMatrix2x3fv, PFNGLUNIFORMMATRIX2X3FVPROC) X(glUniformMatrix3x2fv, PFNGLUNIFORMMATRIX3X2FVPROC)          \
  X(glUniformMatrix2x4fv, PFNGLUNIFORMMATRIX2X4FVPROC) X(glUniformMatrix4x2fv, PFNGLUNIFORMMATRIX4X2FVPROC)          \
  X(glUniformMatrix3x4fv, PFNGLUNIFORMMATRIX3X4FVPROC) X(glUniformMatrix4x3fv, PFNGLUNIFORMMATRIX4X3FVPROC)          \
  /* 3.0 */ \
  X(glColorMaski, PFNGLCOLORMASKIPROC) X(glGetBooleani_v, PFNGLGETBOOLEANI_VPROC)                                    \
  X(glGetIntegeri_v, PFNGLGETINTEGERI_VPROC) X(glEnablei, PFNGLENABLEIPROC) X(glDisablei, PFNGLDISABLEIPROC)         \
  X(glIsEnabledi, PFNGLISENABLEDIPROC) X(glBeginTransformFeedback, PFNGLBEGINTRANSFORMFEEDBACKPROC)                  \
  X(glEndTransformFeedback, PFNGLENDTRANSFORMFEEDBACKPROC) X(glBindBufferRange, PFNGLBINDBUFFERRANGEPROC)            \
  X(glBindBufferBase, PFNGLBINDBUFFERBASEPROC) X(glTransformFeedbackVaryings, PFNGLTRANSFORMFEEDBACKVARYINGSPROC)    \
  X(glGetTransformFeedbackVarying, PFNGLGETTRANSFORMFEEDBACKVARYINGPROC) X(glClampColor, PFNGLCLAMPCOLORPROC)        \
  X(glBeginConditionalRender, PFNGLBEGINCONDITIONALRENDERPROC)                                                       \
  X(glEndConditionalRender, PFNGLENDCONDITIONALRENDERPROC) X(glVertexAttribIPointer, PFNGLVERTEXATTRIBIPOINTERPROC)  \
  X(glGetVertexAttribIiv, PFNGLGETVERTEXATTRIBIIVPROC) X(glGetVertexAttribIuiv, PFNGLGETVERTEXATTRIBIUIVPROC)        \
  X(glVertexAttribI1i, PFNGLVERTEXATTRIBI1IPROC) X(glVertexAttribI2i, PFNGLVERTEXATTRIBI2IPROC)                      \
  X(glVertexAttribI3i, PFNGLVERTEXATTRIBI3IPROC) X(glVertexAttribI4i, PFNGLVERTEXATTRIBI4IPROC)                      \
  X(glVertexAttribI1ui, PFNGLVERTEXATTRIBI1UIPROC) X(glVertexAttribI2ui, PFNGLVERTEXATTRIBI2UIPROC)                  \
  X(glVertexAttribI3ui, PFNGLVERTEXATTRIBI3UIPROC) X(glVertexAttribI4ui, PFNGLVERTEXATTRIBI4UIPROC)                  \
  X(glVertexAttribI1iv, PFNGLVERTEXATTRIBI1IVPROC) X(glVertexAttribI2iv, PFNGLVERTEXATTRIBI2IVPROC)                  \
  X(glVertexAttribI3iv, PFNGLVERTEXATTRIBI3IVPROC) X(glVertexAttribI4iv, PFNGLVERTEXATTRIBI4IVPROC)                  \
  X(glVertexAttribI1uiv, PFNGLVERTEXATTRIBI1UIVPROC) X(glVertexAttribI2uiv, PFNGLVERTEXATTRIBI2UIVPROC)              \
  X(glVertexAttribI3uiv, PFNGLVERTEXATTRIBI3UIVPROC) X(glVertexAttribI4uiv, PFNGLVERTEXATTRIBI4UIVPROC)              \
  X(glVertexAttribI4bv, PFNGLVERTEXATTRIBI4BVPROC) X(glVertexAttribI4sv, PFNGLVERTEXATTRIBI4SVPROC)                  \
  X(glVertexAttribI4ubv, PFNGLVERTEXATTRIBI4UBVPROC) X(glVertexAttribI4usv, PFNGLVERTEXATTRIBI4USVPROC)              \
  X(glGetUniformuiv, PFNGLGETUNIFORMUIVPROC) X(glBindFragDataLocation, PFNGLBINDFRAGDATALOCATIONPROC)                \
  X(glGetFragDataLocation, PFNGLGETFRAGDATALOCATIONPROC) X(glUniform1ui, PFNGLUNIFORM1UIPROC)                        \
  X(glUniform2ui, PFNGLUNIFORM2UIPROC) X(glUniform3ui, PFNGLUNIFORM3UIPROC) X(glUniform4ui, PFNGLUNIFORM4UIPROC)     \
  X(glUniform1uiv, PFNGLUNIFORM1UIVPROC) X(glUniform2uiv, PFNGLUNIFORM2UIVPROC)                                      \
  X(glUniform3uiv, PFNGLUNIFORM3UIVPROC) X(glUniform4uiv, PFNGLUNIFORM4UIVPROC)                                      \
  X(glTexParameterIiv, PFNGLTEXPARAMETERIIVPROC) X(glTexParameterIuiv, PFNGLTEXPARAMETERIUIVPROC)                    \
  X(glGetTexParameterIiv, PFNGLGETTEXPARAMETERIIVPROC) X(glGetTexParameterIuiv, PFNGLGETTEXPARAMETERIUIVPROC)        \
  X(glClearBufferiv, PFNGLCLEARBUFFERIVPROC) X(glClearBufferuiv, PFNGLCLEARBUFFERUIVPROC)                            \
  X(glClearBufferfv, PFNGLCLEARBUFFERFVPROC) X(glClearBufferfi, PFNGLCLEARBUFFERFIPROC)                              \
  X(glGetStringi, PFNGLGETSTRINGIPROC) X(glIsRenderbuffer, PFNGLISRENDERBUFFERPROC)                                  \
  X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)            \
  X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)            \
  X(glGetRenderbufferParameteriv, PFNGLGETRENDERBUFFERPARAMETERIVPROC) X(glIsFramebuffer, PFNGLISFRAMEBUFFERPROC)    \
  X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                \
  X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC) X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)        \
  X(glFramebufferTexture1D, PFNGLFRAMEBUFFERTEXTURE1DPROC) X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)  \
  X(glFramebufferTexture3D, PFNGLFRAMEBUFFERTEXTURE3DPROC)                                                           \
  X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)                                                     \
  X(glGetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC)                             \
  X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC) X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                        \
  X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC)                                       \
  X(glFramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC) X(glMapBufferRange, PFNGLMAPBUFFERRANGEPROC)        \
  X(glFlushMappedBufferRange, PFNGLFLUSHMAPPEDBUFFERRANGEPROC) X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)        \
  X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                \
  X(glIsVertexArray, PFNGLISVERTEXARRAYPROC)                                                                         \
  /* 3.1 */ \
  X(glDrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC) X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)  \
  X(glTexBuffer, PFNGLTEXBUFFERPROC) X(glPrimitiveRestartIndex, PFNGLPRIMITIVERESTARTINDEXPROC)                      \
  X(glCopyBufferSubData, PFNGLCOPYBUFFERSUBDATAPROC) X(glGetUniformIndices, PFNGLGETUNIFORMINDICESPROC)              \
  X(glGetActiveUniformsiv, PFNGLGETACTIVEUNIFORMSIVPROC) X(glGetActiveUniformName, PFNGLGETACTIVEUNIFORMNAMEPROC)    \
  X(glGetUniformBlockIndex, PFNGLGETUNIFORMBLOCKINDEXPROC)                                                           \
  X(glGetActiveUniformBlockiv, PFNGLGETACTIVEUNIFORMBLOCKIVPROC)                                                     \
  X(glGetActiveUniformBlockName, PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC)                                                 \
  X(glUniformBlockBinding, PFNGLUNIFORMBLOCKBINDINGPROC)                                                             \
  /* 3.2 */ \
  X(glDrawElementsBaseVertex, PFNGLDRAWELEMENTSBASEVERTEXPROC)                                                       \
  X(glDrawRangeElementsBaseVertex, PFNGLDRAWRANGEELEMENTSBASEVERTEXPROC)                                             \
  X(glDrawElementsInstancedBaseVertex, PFNGLDRAWELEMENTSINSTANCEDBASEVERTEXPROC)                                     \
  X(glMultiDrawElementsBaseVertex, PFNGLMULTIDRAWELEMENTSBASEVERTEXPROC)                                             \
  X(glProvokingVertex, PFNGLPROVOKINGVERTEXPROC) X(glFenceSync, PFNGLFENCESYNCPROC) X(glIsSync, PFNGLISSYNCPROC)     \
  X(glDeleteSync, PFNGLDELETESYNCPROC) X(glClientWaitSync, PFNGLCLIENTWAITSYNCPROC)                                  \
  X(glWaitSync, PFNGLWAITSYNCPROC) X(glGetInteger64v, PFNGLGETINTEGER64VPROC) X(glGetSynciv, PFNGLGETSYNCIVPROC)     \
  X(glGetInteger64i_v, PFNGLGETINTEGER64I_VPROC) X(glGetBufferParameteri64v, PFNGLGETBUFFERPARAMETERI64VPROC)        \
  X(glFramebufferTexture, PFNGLFRAMEBUFFERTEXTUREPROC) X(glTexImage2DMultisample, PFNGLTEXIMAGE2DMULTISAMPLEPROC)    \
  X(glTexImage3DMultisample, PFNGLTEXIMAGE3DMULTISAMPLEPROC) X(glGetMultisamplefv, PFNGLGETMULTISAMPLEFVPROC)        \
  X(glSampleMaski, PFNGLSAMPLEMASKIPROC)                                                                             \
  /* 3.3 */ \
  X(glBindFragDataLocationIndexed, PFNGLBINDFRAGDATALOCATIONINDEXEDPROC)                                             \
  X(glGetFragDataIndex, PFNGLGETFRAGDATAINDEXPROC) X(glGenSamplers, PFNGLGENSAMPLERSPROC)                            \
  X(glDeleteSamplers, PFNGLDELETESAMPLERSPROC) X(glIsSampler, PFNGLISSAMPLERPROC)                                    \
  X(glBindSampler, PFNGLBINDSAMPLERPROC) X(glSamplerParameteri, PFNGLSAMPLERPARAMETERIPROC)                          \
  X(glSamplerParameteriv, PFNGLSAMPLERPARAMETERIVPROC) X(glSamplerParameterf, PFNGLSAMPLERPARAMETERFPROC)            \
  X(glSamplerParameterfv, PFNGLSAMPLERPARAMETERFVPROC) X(glSamplerParameterIiv, PFNGLSAMPLERPARAMETERIIVPROC)        \
  X(glSamplerParameterIuiv, PFNGLSAMPLERPARAMETERIUIVPROC)                                                           \
  X(glGetSamplerParameteriv, PFNGLGETSAMPLERPARAMETERIVPROC)                                                         \
  X(glGetSamplerParameterIiv, PFNGLGETSAMPLERPARAMETERIIVPROC)                                                       \
  X(glGetSamplerParameterfv, PFNGLGETSAMPLERPARAMETERFVPROC)                                                         \
  X(glGetSamplerParameterIuiv, PFNGLGETSAMPLERPARAMETERIUIVPROC) X(glQueryCounter, PFNGLQUERYCOUNTERPROC)            \
  X(glGetQueryObjecti64v, PFNGLGETQUERYOBJECTI64VPROC) X(glGetQueryObjectui64v, PFNGLGETQUERYOBJECTUI64VPROC)        \
  X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC) X(glVertexAttribP1ui, PFNGLVERTEXATTRIBP1UIPROC)            \
  X(glVertexAttribP1uiv, PFNGLVERTEXATTRIBP1UIVPROC) X(glVertexAttribP2ui, PFNGLVERTEXATTRIBP2UIPROC)                \
  X(glVertexAttribP2uiv, PFNGLVERTEXATTRIBP2UIVPROC) X(glVertexAttribP3ui, PFNGLVERTEXATTRIBP3UIPROC)                \
  X(glVertexAttribP3uiv, PFNGLVERTEXATTRIBP3UIVPROC) X(glVertexAttribP4ui, PFNGLVERTEXATTRIBP4UIPROC)                \
  X(glVertexAttribP4uiv, PFNGLVERTEXATTRIBP4UIVPROC)

// Only declares the pointer; the storage is defined once, in the loader's source file, so every
// file that includes this shares one set. The visibility attribute is GCC and Clang syntax and
// keeps the symbol out of the library's dynamic symbol table, which also means that code outside
// the library cannot link to these pointers. GL_GLEXT_PROTOTYPES must not be defined when
// <GL/glcorearb.h> is included: that header would then declare real functions under the same
// names, and these declarations would clash with them.
#define SORTIE_GL_DECLARE(name, type) extern __attribute__((visibility("hidden"))) type name;
// Expanded at global scope, so call sites need no namespace. A new entry in the list is declared
// here and, through the same list, defined, looked up and set by the loader. It also becomes a
// requirement: Load refuses a driver on which any entry is not found, so a function that only some
// drivers offer, such as one from an extension, does not belong in the list and needs a look-up of
// its own. The name must match the driver's exactly, and the type must be that function's own,
// since the loader casts to it unchecked.
SORTIE_GL_FUNCTIONS(SORTIE_GL_DECLARE)
#undef SORTIE_GL_DECLARE

namespace eng::gl {

// Finds a GL function by name in the current context (SDL_GL_GetProcAddress).
using ProcLookup = void* (*)(const char* name);

// Checks that the current context offers OpenGL 3.3 or later and fills every
// pointer from it (a few hundred look-ups, well under a millisecond, at each
// window's opening). False, with `error` ("OpenGL 3.3 is needed; the driver
// offers 2.1", "the OpenGL driver lacks glFenceSync"), when it cannot; the
// pointers and Version() then stay as they were.
bool Load(ProcLookup lookup, std::string* error = nullptr);

// The version of the context gl::Load last checked, as major * 10 + minor
// (33 for 3.3); 0 before.
int Version();

// The version in a GL_VERSION string as major * 10 + minor: "4.5 (Core
// Profile) Mesa 22.3.6" is 45, "OpenGL ES 3.2 Mesa" is 32; 0 when it names
// none.
int ParseVersion(const char* text);

}  // namespace eng::gl
