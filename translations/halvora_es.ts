<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name></name>
    <message id="allTime">
        <source>All Time</source>
        <translation>Todo el periodo</translation>
    </message>
    <message id="appNameTM">
        <source>Halvora Vantrel+™</source>
        <translation>Halvora Vantrel+™</translation>
    </message>
    <message id="noltCreationDateLabel">
        <source>Creation date</source>
        <translation>Fecha de creación</translation>
    </message>
    <message id="noltDescriptionLabel">
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message id="noltInfoTitle">
        <source>NOLT information</source>
        <translation>Información del NOLT</translation>
    </message>
    <message id="labelAccessibility">
        <source>Accessibility</source>
        <translation>Accesibilidad</translation>
    </message>
    <message id="labelAccessOutcome">
        <source>Access Outcome</source>
        <translation>Resultado del acceso</translation>
    </message>
    <message id="labelAccessSuccessful">
        <source>Access Successful</source>
        <translation>Acceso concedido</translation>
    </message>
    <message id="labelActions">
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message id="labelAddFiles">
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message id="labelAddFolder">
        <source>Add Folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message id="labelAddPeople">
        <source>Add People</source>
        <translation>Añadir personas</translation>
    </message>
    <message id="labelAddUser">
        <source>Add User</source>
        <translation>Añadir usuario</translation>
    </message>
    <message id="labelAgreeTo">
        <source>I agree to the</source>
        <translation>Acepto los siguientes documentos:</translation>
    </message>
    <message id="labelAll">
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message id="labelAllowExtraction">
        <source>Permit download</source>
        <translation>Permitir descarga</translation>
    </message>
    <message id="labelAnd">
        <source>and</source>
        <translation>y</translation>
    </message>
    <message id="labelAsyncJobs">
        <source>Tasks in progress</source>
        <translation>Tareas en curso</translation>
    </message>
    <message id="labelAuthor">
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message id="labelCancel">
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message id="labelClearFiles">
        <source>Remove all files</source>
        <translation>Quitar todos los archivos</translation>
    </message>
    <message id="labelClick">
        <source>click</source>
        <translation>haga clic</translation>
    </message>
    <message id="labelClose">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="labelComingSoon">
        <source>(Coming Soon)</source>
        <translation>(Próximamente)</translation>
    </message>
    <message id="labelConditionsOfUse">
        <source>Conditions of Use</source>
        <translation>Condiciones de uso</translation>
    </message>
    <message id="labelconfirmDeleteNoltMessage">
        <source>Your access to this NOLT™, along with all shared users&apos; access and information related to this NOLT™ will be permanently deleted. This action cannot be undone. Are you sure you want to proceed?</source>
        <translation>Su acceso a este NOLT™, junto con el acceso de todos los usuarios con los que se ha compartido y toda la información relacionada con este NOLT™, se eliminará de forma permanente. Esta acción no se puede deshacer. ¿Seguro que desea continuar?</translation>
    </message>
    <message id="labelconfirmDeleteTitle">
        <source>Confirmation</source>
        <translation>Confirmación</translation>
    </message>
    <message id="labelContent">
        <source>Content</source>
        <translation>Contenido</translation>
    </message>
    <message id="labelControl">
        <source>Control</source>
        <translation>Control</translation>
    </message>
    <message id="labelCreateNolt">
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message id="labelCreateNoltFeedbackDescription">
        <source>Congratulations! Your NOLT™ is being created. You will receive a notification when it finishes.</source>
        <translation>¡Enhorabuena! Su NOLT™ se está creando. Recibirá una notificación cuando termine.</translation>
    </message>
    <message id="labelCustom">
        <source>Custom</source>
        <translation>Personalizado</translation>
    </message>
    <message id="labelCustomDescription">
        <source>Selected Halvora Vantrel members only</source>
        <translation>Solo los miembros de Halvora Vantrel seleccionados</translation>
    </message>
    <message id="labelNoltAccess">
        <source>NOLT Access</source>
        <translation>Acceso al NOLT</translation>
    </message>
    <message id="labelNoltCreated">
        <source>NOLT Created</source>
        <translation>NOLT creado</translation>
    </message>
    <message id="labelNoltDownload">
        <source>NOLT Download</source>
        <translation>Descarga del NOLT</translation>
    </message>
    <message id="labelNoltInfo">
        <source>NOLT™ Info</source>
        <translation>Información del NOLT™</translation>
    </message>
    <message id="labelNoltOpened">
        <source>NOLT Opened</source>
        <translation>NOLT abierto</translation>
    </message>
    <message id="labelNOLTRegistered">
        <source>NOLT Registered</source>
        <translation>NOLT registrado</translation>
    </message>
    <message id="labelNoltRegistered">
        <source>NOLT™ Registered</source>
        <translation>NOLT™ registrado</translation>
    </message>
    <message id="labelNoltReports">
        <source>NOLT Insights</source>
        <translation>Análisis del NOLT</translation>
    </message>
    <message id="labelNoltUpdateSuccess">
        <source>NOLT updated successfully</source>
        <translation>NOLT actualizado correctamente</translation>
    </message>
    <message id="labelDefault">
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message id="labelDenialSuccessful">
        <source>Denial Successful</source>
        <translation>Acceso denegado</translation>
    </message>
    <message id="labelDescription">
        <source>Description</source>
        <translation>Descripción</translation>
    </message>
    <message id="labelDescriptionRequired">
        <source>Description required</source>
        <translation>La descripción es obligatoria</translation>
    </message>
    <message id="labelDeuteranopia">
        <source>Deuteranopia</source>
        <translation>Deuteranopía</translation>
    </message>
    <message id="labelDismiss">
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message id="labelDismissAll">
        <source>Dismiss all</source>
        <translation>Descartar todo</translation>
    </message>
    <message id="labelEditNolt">
        <source>Edit NOLT</source>
        <translation>Editar NOLT</translation>
    </message>
    <message id="labelEditUser">
        <source>Edit User</source>
        <translation>Editar usuario</translation>
    </message>
    <message id="labelEmail">
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message id="labelEnterEmail">
        <source>Enter email</source>
        <translation>Introduzca el correo electrónico</translation>
    </message>
    <message id="labelError">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="labelErrorNoltNotFound">
        <source>NOLT not found or you don&apos;t have permissions to view it</source>
        <translation>No se encontró el NOLT o no tiene permiso para verlo</translation>
    </message>
    <message id="labelErrorNoltServerMismatch">
        <source>The server for the selected NOLT does not match the current server</source>
        <translation>El servidor del NOLT seleccionado no coincide con el servidor actual</translation>
    </message>
    <message id="labelErrorGeneric">
        <source>We are very sorry. There was a problem</source>
        <translation>Lo sentimos mucho. Se ha producido un problema</translation>
    </message>
    <message id="labelErrorLoginFailed">
        <source>Login error. Please confirm your username/password</source>
        <translation>Error al iniciar sesión. Compruebe su nombre de usuario y contraseña</translation>
    </message>
    <message id="labelErrorNoViewer">
        <source>No viewer registered for this file</source>
        <translation>No hay ningún visor registrado para este archivo</translation>
    </message>
    <message id="labelEventDetails">
        <source>Event Details</source>
        <translation>Detalles del evento</translation>
    </message>
    <message id="labelEventsForType">
        <source>Events for %1</source>
        <translation>Eventos: %1</translation>
    </message>
    <message id="labelEventsInCluster">
        <source>Events in this Cluster</source>
        <translation>Eventos de este grupo</translation>
    </message>
    <message id="labelEventTypes">
        <source>Event Types</source>
        <translation>Tipos de evento</translation>
    </message>
    <message id="labelEveryone">
        <source>Everyone</source>
        <translation>Todos</translation>
    </message>
    <message id="labelEveryoneDescription">
        <source>Anyone on Halvora Vantrel</source>
        <translation>Cualquier usuario de Halvora Vantrel</translation>
    </message>
    <message id="labelExploreFurther">
        <source>to explore further.</source>
        <translation>para saber más.</translation>
    </message>
    <message id="labelFeedbackRateYourExperience">
        <source>How did we do? Rate your experience</source>
        <translation>¿Qué tal lo hemos hecho? Valore su experiencia</translation>
    </message>
    <message id="labelFeedbackYourThoughts">
        <source>We would love to hear your thoughts</source>
        <translation>Nos encantaría conocer su opinión</translation>
    </message>
    <message id="labelFileCorrupted">
        <source>NOLT File is incorrect file or corrupt</source>
        <translation>El archivo NOLT no es válido o está dañado</translation>
    </message>
    <message id="labelFilePath">
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message id="labelFilePickerOpened">
        <source>There is a file picker open. Make sure to close it.</source>
        <translation>Hay un selector de archivos abierto. Asegúrese de cerrarlo.</translation>
    </message>
    <message id="labelFilesIncluded">
        <source>Files included in NOLT</source>
        <translation>Archivos incluidos en el NOLT</translation>
    </message>
    <message id="labelFileType">
        <source>File Types</source>
        <translation>Tipos de archivo</translation>
    </message>
    <message id="labelFileUnlocked">
        <source>Content File Unlocked</source>
        <translation>Archivo de contenido desbloqueado</translation>
    </message>
    <message id="labelFilters">
        <source>Filters</source>
        <translation>Filtros</translation>
    </message>
    <message id="labelFiltersReset">
        <source>Filters and map view reset to default.</source>
        <translation>Se han restablecido los filtros y la vista del mapa.</translation>
    </message>
    <message id="labelFiltersResetSuccess">
        <source>Filters have been reset successfully.</source>
        <translation>Los filtros se han restablecido correctamente.</translation>
    </message>
    <message id="labelGeneratePreview">
        <source>Generate thumbnail</source>
        <translation>Generar miniatura</translation>
    </message>
    <message id="labelGiveUsYourOpinion">
        <source>Let us know how we&apos;re doing. Your opinion makes a difference</source>
        <translation>Díganos qué tal lo estamos haciendo. Su opinión marca la diferencia</translation>
    </message>
    <message id="labelHello">
        <source>Hello</source>
        <translation>Hola</translation>
    </message>
    <message id="labelImageNotGenerated">
        <source>Error generating image for thumbnail</source>
        <translation>Error al generar la imagen de la miniatura</translation>
    </message>
    <message id="labelInvited">
        <source>Invited</source>
        <translation>Invitado</translation>
    </message>
    <message id="labelJobCompleted">
        <source>Done!</source>
        <translation>¡Listo!</translation>
    </message>
    <message id="labelJobFailed">
        <source>Something went wrong!</source>
        <translation>¡Algo ha salido mal!</translation>
    </message>
    <message id="labelJobInProgress">
        <source>Processing...</source>
        <translation>Procesando...</translation>
    </message>
    <message id="labelJobScheduled">
        <source>Waiting to start...</source>
        <translation>Esperando para empezar...</translation>
    </message>
    <message id="labelKeyAccess">
        <source>Key Access</source>
        <translation>Acceso a la clave</translation>
    </message>
    <message id="labelLastAccessed">
        <source>Last Accessed</source>
        <translation>Último acceso</translation>
    </message>
    <message id="labelLearnMore">
        <source>Learn more about what Halvora Vantrel+™ can do for you</source>
        <translation>Descubra lo que Halvora Vantrel+™ puede hacer por usted</translation>
    </message>
    <message id="labelLegendTitle">
        <source>Legend</source>
        <translation>Leyenda</translation>
    </message>
    <message id="labelLicenseEdited">
        <source>Applicable NOLT License Edited/Modified</source>
        <translation>Licencia aplicable del NOLT editada o modificada</translation>
    </message>
    <message id="labelLicenses">
        <source>NOLT Exchange Licenses</source>
        <translation>Licencias de intercambio del NOLT</translation>
    </message>
    <message id="labelLicenseSigned">
        <source>License Signed</source>
        <translation>Licencia firmada</translation>
    </message>
    <message id="labelLicenseUpdated">
        <source>License Updated</source>
        <translation>Licencia actualizada</translation>
    </message>
    <message id="labelLoadMore">
        <source>Load more</source>
        <translation>Cargar más</translation>
    </message>
    <message id="labelLogin">
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message id="labelLoginDescription">
        <source>Login</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message id="labelLogout">
        <source>Logout</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message id="labelManageUsers">
        <source>Users</source>
        <translation>Usuarios</translation>
    </message>
    <message id="labelMapTitle">
        <source>NOLT Activity Map</source>
        <translation>Mapa de actividad del NOLT</translation>
    </message>
    <message id="labelMessage">
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message id="labelName">
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message id="labelNameRequired">
        <source>Name required</source>
        <translation>El nombre es obligatorio</translation>
    </message>
    <message id="labelNext">
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message id="labelNo">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="labelNoActiveJobs">
        <source>No tasks are currently in progress</source>
        <translation>No hay tareas en curso</translation>
    </message>
    <message id="labelNoDataAvailable">
        <source>No data available</source>
        <translation>No hay datos disponibles</translation>
    </message>
    <message id="labelNoEventsAvailable">
        <source>No events available</source>
        <translation>No hay eventos disponibles</translation>
    </message>
    <message id="labelNoFilesAdded">
        <source>No files added yet</source>
        <translation>Aún no se han añadido archivos</translation>
    </message>
    <message id="labelNoMessage">
        <source>No Message Available</source>
        <translation>No hay ningún mensaje</translation>
    </message>
    <message id="labelNoPeopleAdded">
        <source>No people added yet</source>
        <translation>Aún no se han añadido personas</translation>
    </message>
    <message id="labelNoUsersFound">
        <source>No users found</source>
        <translation>No se encontraron usuarios</translation>
    </message>
    <message id="labelNumberOfObjects">
        <source># of objects</source>
        <translation>N.º de objetos</translation>
    </message>
    <message id="labelOk">
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message id="labelOptionalLicenses">
        <source>Optional Licenses</source>
        <translation>Licencias opcionales</translation>
    </message>
    <message id="labelOrganizationUsers">
        <source>Organization Users</source>
        <translation>Usuarios de la organización</translation>
    </message>
    <message id="labelOwnershipChanged">
        <source>Ownership Changed</source>
        <translation>Titularidad modificada</translation>
    </message>
    <message id="labelOwnershipEstablished">
        <source>Ownership Established</source>
        <translation>Titularidad establecida</translation>
    </message>
    <message id="labelPassword">
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message id="labelPeople">
        <source>People</source>
        <translation>Personas</translation>
    </message>
    <message id="labelPeopleAddModify">
        <source>People Add/Modify</source>
        <translation>Personas añadidas o modificadas</translation>
    </message>
    <message id="labelPermissions">
        <source>Permissions</source>
        <translation>Permisos</translation>
    </message>
    <message id="labelPrevious">
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message id="labelPrivacyNotice">
        <source>Privacy Policy</source>
        <translation>Política de privacidad</translation>
    </message>
    <message id="labelProtanopia">
        <source>Protanopia</source>
        <translation>Protanopía</translation>
    </message>
    <message id="labelRecentlyOpened">
        <source>Recently Opened</source>
        <translation>Abiertos recientemente</translation>
    </message>
    <message id="labelRecommended">
        <source>Recommended</source>
        <translation>Recomendado</translation>
    </message>
    <message id="labelRegisterAccount">
        <source>Register Account</source>
        <translation>Registrar cuenta</translation>
    </message>
    <message id="labelRegistered">
        <source>Registered</source>
        <translation>Registrado</translation>
    </message>
    <message id="labelRememberUsername">
        <source>Remember username</source>
        <translation>Recordar nombre de usuario</translation>
    </message>
    <message id="labelRequiredLicenses">
        <source>Required Licenses</source>
        <translation>Licencias obligatorias</translation>
    </message>
    <message id="labelResetFilters">
        <source>Reset Filters</source>
        <translation>Restablecer filtros</translation>
    </message>
    <message id="labelResetPassword">
        <source>Reset Password</source>
        <translation>Restablecer contraseña</translation>
    </message>
    <message id="labelRevision">
        <source>Revision</source>
        <translation>Revisión</translation>
    </message>
    <message id="labelSave">
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message id="labelSayMore">
        <source>Say more...</source>
        <translation>Cuéntenos más...</translation>
    </message>
    <message id="labelSeal">
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message id="labelSealAndUpload">
        <source>Create &amp; Upload</source>
        <translation>Crear y subir</translation>
    </message>
    <message id="labelSelectLanguage">
        <source>Select language</source>
        <translation>Seleccionar idioma</translation>
    </message>
    <message id="labelSendInvite">
        <source>Send Invite</source>
        <translation>Enviar invitación</translation>
    </message>
    <message id="labelSetServer">
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message id="labelSetServerUrl">
        <source>Server URL</source>
        <translation>URL del servidor</translation>
    </message>
    <message id="labelSeverity">
        <source>Severity</source>
        <translation>Gravedad</translation>
    </message>
    <message id="labelSharedUserChanged">
        <source>Shared User Changed</source>
        <translation>Uso compartido modificado</translation>
    </message>
    <message id="labelSignAll">
        <source>Sign All</source>
        <translation>Firmar todas</translation>
    </message>
    <message id="labelSigned">
        <source>Signed</source>
        <translation>Firmado</translation>
    </message>
    <message id="labelSignLicense">
        <source>Sign</source>
        <translation>Firmar</translation>
    </message>
    <message id="labelSize">
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message id="labelSkip">
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
    <message id="labelStatus">
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message id="labelSubmit">
        <source>Submit</source>
        <translation>Enviar</translation>
    </message>
    <message id="labelSuccess">
        <source>Success</source>
        <translation>Operación correcta</translation>
    </message>
    <message id="labelSummary">
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message id="labelSystemTime">
        <source>System Time</source>
        <translation>Hora del sistema</translation>
    </message>
    <message id="labelTask">
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message id="labelThankYouForFeedback">
        <source>Thank you for your feedback.</source>
        <translation>Gracias por sus comentarios.</translation>
    </message>
    <message id="labelTitle">
        <source>Title</source>
        <translation>Título</translation>
    </message>
    <message id="labelTitleRequired">
        <source>Title required</source>
        <translation>El título es obligatorio</translation>
    </message>
    <message id="labelToolTipReset">
        <source>Reset to Default</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message id="labelTritanopia">
        <source>Tritanopia</source>
        <translation>Tritanopía</translation>
    </message>
    <message id="labelTwinComingSoon">
        <source>Your personal AI representative for clear ownership and enforcement of your terms and conditions.  Coming soon!</source>
        <translation>Su representante personal de IA para una titularidad clara y el cumplimiento de sus términos y condiciones.  ¡Próximamente!</translation>
    </message>
    <message id="labelType">
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message id="labelUnclassified">
        <source>Unclassified Event</source>
        <translation>Evento sin clasificar</translation>
    </message>
    <message id="labelUnknown">
        <source>Status unknown</source>
        <translation>Estado desconocido</translation>
    </message>
    <message id="labelUnknownEvent">
        <source>Unknown Event</source>
        <translation>Evento desconocido</translation>
    </message>
    <message id="labelUnknownUser">
        <source>Unknown User</source>
        <translation>Usuario desconocido</translation>
    </message>
    <message id="labelUpload">
        <source>Upload NOLT</source>
        <translation>Subir NOLT</translation>
    </message>
    <message id="labelUploadProcessStarted">
        <source>Upload process started. We will notify you when it&apos;s uploaded</source>
        <translation>Se ha iniciado la subida. Le avisaremos cuando haya terminado</translation>
    </message>
    <message id="labelUserEmailRequired">
        <source>User email is required</source>
        <translation>El correo electrónico del usuario es obligatorio</translation>
    </message>
    <message id="labelUserMasterLicense">
        <source>User Master License</source>
        <translation>Licencia maestra de usuario</translation>
    </message>
    <message id="labelUsers">
        <source>Users</source>
        <translation>Usuarios</translation>
    </message>
    <message id="labelValidationError">
        <source>Please fill the required fields</source>
        <translation>Rellene los campos obligatorios</translation>
    </message>
    <message id="labelVersion">
        <source>Version:</source>
        <translation>Versión:</translation>
    </message>
    <message id="labelViewInApp">
        <source>View in app</source>
        <translation>Ver en la aplicación</translation>
    </message>
    <message id="labelWantToOpenNolt">
        <source>Would you like to to open</source>
        <translation>¿Desea abrir el siguiente archivo</translation>
    </message>
    <message id="labelWarning">
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message id="labelWelcome">
        <source>Welcome</source>
        <translation>¡Le damos la bienvenida</translation>
    </message>
    <message id="labelYes">
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message id="listItemBugFeatureReport">
        <source>Feedback</source>
        <translation>Comentarios</translation>
    </message>
    <message id="listItemCreateNOLT">
        <source>Create NOLT</source>
        <translation>Crear NOLT</translation>
    </message>
    <message id="listItemNoltsSharedWithMe">
        <source>NOLTs Shared with Me</source>
        <translation>NOLT compartidos conmigo</translation>
    </message>
    <message id="listItemHome">
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message id="listItemMyNolts">
        <source>My NOLT Vault</source>
        <translation>Mi bóveda de NOLT</translation>
    </message>
    <message id="listItemOpenNolt">
        <source>Open NOLT</source>
        <translation>Abrir NOLT</translation>
    </message>
    <message id="listItemHalvoraTwinAiAssistant">
        <source>Halvora Vave™</source>
        <translation>Halvora Vave™</translation>
    </message>
    <message id="showingEventsUpTo">
        <source>Showing events up to: %1</source>
        <translation>Eventos mostrados hasta: %1</translation>
    </message>
    <message id="startTimelapse">
        <source>Start Timelapse</source>
        <translation>Iniciar secuencia temporal</translation>
    </message>
    <message id="stopTimelapse">
        <source>Stop Timelapse</source>
        <translation>Detener secuencia temporal</translation>
    </message>
    <message id="unknownDate">
        <source>Unknown Date</source>
        <translation>Fecha desconocida</translation>
    </message>
    <message id="zoomIn">
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message id="zoomOut">
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message id="labelPageOnItsWay">
        <source>This page is on its way.</source>
        <translation>Esta página llegará pronto.</translation>
    </message>
    <message id="labelNoRecentActivity">
        <source>No recent activity available</source>
        <translation>No hay actividad reciente</translation>
    </message>
    <message id="labelNoItemsAvailable">
        <source>No items available</source>
        <translation>No hay elementos disponibles</translation>
    </message>
    <message id="labelErrorFetchingVersion">
        <source>Error fetching version</source>
        <translation>Error al obtener la versión</translation>
    </message>
    <message id="labelPageNotFound">
        <source>Page not found</source>
        <translation>Página no encontrada</translation>
    </message>
    <message id="labelNoPageAt">
        <source>There is no page at this address:</source>
        <translation>No hay ninguna página en esta dirección:</translation>
    </message>
    <message id="labelLinkNotOpened">
        <source>This link could not be opened in a web browser:</source>
        <translation>No se pudo abrir este enlace en un navegador web:</translation>
    </message>
    <message id="labelToggleTheme">
        <source>Switch between light and dark mode</source>
        <translation>Cambiar entre modo claro y oscuro</translation>
    </message>
    <message id="labelUserEmailInvalid">
        <source>Enter a valid email address</source>
        <translation>Introduzca una dirección de correo electrónico válida</translation>
    </message>
    <message id="labelUserAlreadyMember">
        <source>%1 is already a member of the organization. Replace their permissions with the ones you selected?</source>
        <translation>%1 ya es miembro de la organización. ¿Desea sustituir sus permisos por los seleccionados?</translation>
    </message>
    <message id="labelUserSavedListNotReloaded">
        <source>The change was saved, but the list of users could not be reloaded.</source>
        <translation>El cambio se ha guardado, pero no se pudo volver a cargar la lista de usuarios.</translation>
    </message>
    <message id="labelRemoveOwnManageUsers">
        <source>You are removing your own permission to manage users. You will no longer be able to open this page. Continue?</source>
        <translation>Está quitando su propio permiso para gestionar usuarios. Ya no podrá abrir esta página. ¿Desea continuar?</translation>
    </message>
    <message id="labelStarRating" numerus="yes">
        <source>%n of 5 star(s)</source>
        <oldsource>%1 of 5 stars</oldsource>
        <translation>
            <numerusform>%n de 5 estrellas</numerusform>
            <numerusform>%n de 5 estrellas</numerusform>
        </translation>
    </message>
    <message id="labelFileNameEmpty">
        <source>Enter a file name</source>
        <translation>Introduzca un nombre de archivo</translation>
    </message>
    <message id="labelFileNameForbidden">
        <source>This name cannot be used as a file name</source>
        <translation>Este nombre no se puede usar como nombre de archivo</translation>
    </message>
    <message id="labelFileNameDuplicate">
        <source>Another file already has this name</source>
        <translation>Otro archivo ya tiene este nombre</translation>
    </message>
    <message id="labelSaveNoltFile">
        <source>Save NOLT File</source>
        <translation>Guardar archivo NOLT</translation>
    </message>
    <message id="labelReplaceFileTitle">
        <source>Replace file?</source>
        <translation>¿Reemplazar el archivo?</translation>
    </message>
    <message id="labelReplaceFileQuestion">
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message id="labelAddingFiles" numerus="yes">
        <source>Adding files: %Ln</source>
        <oldsource>Adding files: %1</oldsource>
        <translation>
            <numerusform>Añadiendo archivos: %Ln</numerusform>
            <numerusform>Añadiendo archivos: %Ln</numerusform>
        </translation>
    </message>
    <message id="labelSaveFileAs">
        <source>Save file as...</source>
        <translation>Guardar archivo como...</translation>
    </message>
    <message id="labelCannotSaveOverOpenNolt">
        <source>A file cannot be saved over the NOLT it comes from. Choose another name.</source>
        <translation>Un archivo no se puede guardar sobre el NOLT del que procede. Elija otro nombre.</translation>
    </message>
    <message id="labelFileTooLargeToView">
        <source>This file is larger than %1 and cannot be viewed in the app.</source>
        <translation>Este archivo supera %1 y no se puede ver en la aplicación.</translation>
    </message>
    <message id="labelDelete">
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message id="labelBack">
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message id="labelCertificate">
        <source>Certificate</source>
        <translation>Certificado</translation>
    </message>
    <message id="labelDeleteNolt">
        <source>Delete NOLT</source>
        <translation>Eliminar NOLT</translation>
    </message>
    <message id="labelCopyId">
        <source>Copy ID</source>
        <translation>Copiar ID</translation>
    </message>
    <message id="labelCopyDigest">
        <source>Copy SHA-256</source>
        <translation>Copiar SHA-256</translation>
    </message>
    <message id="labelFilterNolts">
        <source>Filter by name, description, author or ID</source>
        <translation>Filtrar por nombre, descripción, autor o ID</translation>
    </message>
    <message id="labelSortBy">
        <source>Sort by</source>
        <translation>Ordenar por</translation>
    </message>
    <message id="labelSortServerOrder">
        <source>Server order</source>
        <translation>Orden del servidor</translation>
    </message>
    <message id="labelRefresh">
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message id="labelShowingOf" numerus="yes">
        <source>Showing %1 of %n</source>
        <oldsource>Showing %1 of %2</oldsource>
        <translation>
            <numerusform>Mostrando %1 de %n</numerusform>
            <numerusform>Mostrando %1 de %n</numerusform>
        </translation>
    </message>
    <message id="labelRetry">
        <source>Retry</source>
        <translation>Reintentar</translation>
    </message>
    <message id="labelEventsLoaded" numerus="yes">
        <source>%n event(s) loaded</source>
        <oldsource>%1 events loaded</oldsource>
        <translation>
            <numerusform>%n evento cargado</numerusform>
            <numerusform>%n eventos cargados</numerusform>
        </translation>
    </message>
    <message id="labelEventsNotOnMap" numerus="yes">
        <source>%n event(s) not on the map</source>
        <oldsource>%1 events are not on the map</oldsource>
        <translation>
            <numerusform>%n evento no está en el mapa</numerusform>
            <numerusform>%n eventos no están en el mapa</numerusform>
        </translation>
    </message>
    <message id="labelOfflineMap">
        <source>Offline map</source>
        <translation>Mapa sin conexión</translation>
    </message>
    <message id="labelExport">
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message id="labelExportCsv">
        <source>Export as CSV</source>
        <translation>Exportar como CSV</translation>
    </message>
    <message id="labelExportGeoJson">
        <source>Export as GeoJSON</source>
        <translation>Exportar como GeoJSON</translation>
    </message>
    <message id="labelEventsExported">
        <source>Events exported.</source>
        <translation>Eventos exportados.</translation>
    </message>
    <message id="labelNoltFileLocation">
        <source>File location</source>
        <translation>Ubicación del archivo</translation>
    </message>
    <message id="labelDigestVerified">
        <source>SHA-256 verified</source>
        <translation>SHA-256 verificado</translation>
    </message>
    <message id="labelCheckingNolt">
        <source>Checking the NOLT: %1 %</source>
        <translation>Comprobando el NOLT: %1 %</translation>
    </message>
    <message id="labelNoltServerOf">
        <source>Server of this NOLT: %1</source>
        <translation>Servidor de este NOLT: %1</translation>
    </message>
    <message id="labelClearFilesQuestion">
        <source>Remove all files from this NOLT?</source>
        <translation>¿Quitar todos los archivos de este NOLT?</translation>
    </message>
    <message id="labelFilesTotal" numerus="yes">
        <source>%n file(s), %1 in total</source>
        <oldsource>%1 files, %2 in total</oldsource>
        <translation>
            <numerusform>%n archivo, %1 en total</numerusform>
            <numerusform>%n archivos, %1 en total</numerusform>
        </translation>
    </message>
    <message id="labelLeaveWizardTitle">
        <source>Leave the wizard?</source>
        <translation>¿Salir del asistente?</translation>
    </message>
    <message id="labelLeaveWizardQuestion">
        <source>The title and files you have added to this NOLT will be lost.</source>
        <translation>Se perderán el título y los archivos que ha añadido a este NOLT.</translation>
    </message>
    <message id="labelLeave">
        <source>Leave</source>
        <translation>Salir</translation>
    </message>
    <message id="labelStay">
        <source>Stay</source>
        <translation>Quedarse</translation>
    </message>
    <message id="labelNoCreatePermission">
        <source>You do not have permission to create NOLTs. Nothing was created.</source>
        <translation>No tiene permiso para crear NOLT. No se ha creado nada.</translation>
    </message>
    <message id="labelNoOrganization">
        <source>Your session has no organization, so the NOLT could not be registered. Nothing was created. Sign in again and retry.</source>
        <translation>Su sesión no tiene organización, por lo que el NOLT no podría registrarse. No se ha creado nada. Inicie sesión de nuevo y vuelva a intentarlo.</translation>
    </message>
    <message id="labelOutputBeingWritten">
        <source>Another job is already writing %1. Choose another output file.</source>
        <translation>Otra tarea ya está escribiendo %1. Elija otro archivo de salida.</translation>
    </message>
    <message id="labelOutputIsInput">
        <source>%1 is one of the files being sealed. Choose another output file.</source>
        <translation>%1 es uno de los archivos que se van a sellar. Elija otro archivo de salida.</translation>
    </message>
    <message id="labelStepHeader">
        <source>Step %1: %2</source>
        <translation>Paso %1: %2</translation>
    </message>
    <message id="errorCannotOpenFile">
        <source>Cannot open the file %1: %2</source>
        <translation>No se puede abrir el archivo %1: %2</translation>
    </message>
    <message id="errorCannotReadFile">
        <source>Cannot read the file %1: %2</source>
        <translation>No se puede leer el archivo %1: %2</translation>
    </message>
    <message id="errorCannotWriteFile">
        <source>Cannot write the file %1: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
    <message id="errorCannotCreateFolder">
        <source>Cannot create the folder %1</source>
        <translation>No se puede crear la carpeta %1</translation>
    </message>
    <message id="errorNoSuchFile">
        <source>The file %1 does not exist</source>
        <translation>El archivo %1 no existe</translation>
    </message>
    <message id="errorNotReadableFile">
        <source>%1 is not a file that can be read</source>
        <translation>%1 no es un archivo que se pueda leer</translation>
    </message>
    <message id="errorNotReadableFolder">
        <source>%1 is not a folder that can be read</source>
        <translation>%1 no es una carpeta que se pueda leer</translation>
    </message>
    <message id="errorNoDataFolder">
        <source>There is no folder where the program can keep its data</source>
        <translation>No hay ninguna carpeta en la que el programa pueda guardar sus datos</translation>
    </message>
    <message id="errorRecentListDamaged">
        <source>The list of recently opened NOLTs could not be read</source>
        <translation>No se pudo leer la lista de NOLT abiertos recientemente</translation>
    </message>
    <message id="errorNoltHeaderDamaged">
        <source>This file is not a NOLT, or its header is damaged</source>
        <translation>Este archivo no es un NOLT o su encabezado está dañado</translation>
    </message>
    <message id="errorNoltHeaderTooLong">
        <source>The title and details of this NOLT are too long to fit in its header</source>
        <translation>El título y los datos de este NOLT son demasiado largos para caber en su encabezado</translation>
    </message>
    <message id="errorNoltTruncated">
        <source>The NOLT file is incomplete: it ends before its content does</source>
        <translation>El archivo NOLT está incompleto: termina antes que su contenido</translation>
    </message>
    <message id="errorNoltContentDamaged">
        <source>The NOLT file is damaged: a file inside it cannot be decrypted</source>
        <translation>El archivo NOLT está dañado: no se puede descifrar uno de los archivos que contiene</translation>
    </message>
    <message id="errorContentDigestMismatch">
        <source>A file inside the NOLT does not match its registered SHA-256: the NOLT is damaged or was changed</source>
        <translation>Un archivo del NOLT no coincide con su SHA-256 registrado: el NOLT está dañado o se ha modificado</translation>
    </message>
    <message id="errorNoltDoesNotMatchRegistered">
        <source>This NOLT file does not match the one previously registered</source>
        <translation>Este archivo NOLT no coincide con el que se registró anteriormente</translation>
    </message>
    <message id="errorUnusableKey">
        <source>The server sent a key for this file that cannot be used</source>
        <translation>El servidor ha enviado para este archivo una clave que no se puede usar</translation>
    </message>
    <message id="errorEncryptionFailed">
        <source>The encryption or decryption failed</source>
        <translation>Ha fallado el cifrado o el descifrado</translation>
    </message>
    <message id="errorDigestFailed">
        <source>The SHA-256 checksum could not be computed</source>
        <translation>No se pudo calcular la suma de comprobación SHA-256</translation>
    </message>
    <message id="errorCompressionFailed">
        <source>The data could not be compressed</source>
        <translation>No se pudieron comprimir los datos</translation>
    </message>
    <message id="errorRandomFailed">
        <source>The system&apos;s secure random source failed</source>
        <translation>Ha fallado la fuente segura de números aleatorios del sistema</translation>
    </message>
    <message id="errorCertificateFailed">
        <source>The certificate could not be made</source>
        <translation>No se pudo generar el certificado</translation>
    </message>
    <message id="errorThumbnailFailed">
        <source>No thumbnail could be made of %1</source>
        <translation>No se pudo generar una miniatura de %1</translation>
    </message>
    <message id="errorCancelled">
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message id="errorUnexpected">
        <source>An unexpected error occurred: %1</source>
        <translation>Se ha producido un error inesperado: %1</translation>
    </message>
    <message id="errorRequestFailed">
        <source>The server could not be reached: %1</source>
        <translation>No se pudo conectar con el servidor: %1</translation>
    </message>
    <message id="errorServerAnswered">
        <source>%1. The server answered with status %2.</source>
        <translation>%1. El servidor respondió con el código de estado %2.</translation>
    </message>
    <message id="errorServerStatus">
        <source>The server answered with status %1.</source>
        <translation>El servidor respondió con el código de estado %1.</translation>
    </message>
    <message id="errorUnreadableAnswer">
        <source>The server&apos;s answer could not be read</source>
        <translation>No se pudo leer la respuesta del servidor</translation>
    </message>
    <message id="errorUnreadableToken">
        <source>The sign-in token from the server could not be read</source>
        <translation>No se pudo leer el token de inicio de sesión enviado por el servidor</translation>
    </message>
    <message id="errorDownloadIncomplete">
        <source>The download stopped after %1 of %2</source>
        <translation>La descarga se interrumpió tras %1 de %2</translation>
    </message>
    <message id="errorDownloadFailed">
        <source>The NOLT could not be downloaded: %1</source>
        <translation>No se pudo descargar el NOLT: %1</translation>
    </message>
    <message id="errorActionSignIn">
        <source>Could not sign in</source>
        <translation>No se pudo iniciar sesión</translation>
    </message>
    <message id="errorActionPasswordReset">
        <source>Could not start the password reset</source>
        <translation>No se pudo iniciar el restablecimiento de la contraseña</translation>
    </message>
    <message id="errorActionLoadUser">
        <source>Could not load the user</source>
        <translation>No se pudo cargar el usuario</translation>
    </message>
    <message id="errorActionLoadOrganizations">
        <source>Could not load your organizations</source>
        <translation>No se pudieron cargar sus organizaciones</translation>
    </message>
    <message id="errorActionLoadPermissions">
        <source>Could not load your permissions</source>
        <translation>No se pudieron cargar sus permisos</translation>
    </message>
    <message id="errorActionLoadUsers">
        <source>Could not load the organization&apos;s users</source>
        <translation>No se pudieron cargar los usuarios de la organización</translation>
    </message>
    <message id="errorActionSaveUser">
        <source>Could not save the user</source>
        <translation>No se pudo guardar el usuario</translation>
    </message>
    <message id="errorActionLoadOrganizationLicenses">
        <source>Could not load the organization&apos;s licenses</source>
        <translation>No se pudieron cargar las licencias de la organización</translation>
    </message>
    <message id="errorActionRegisterNolt">
        <source>Could not register the NOLT</source>
        <translation>No se pudo registrar el NOLT</translation>
    </message>
    <message id="errorActionLoadNolt">
        <source>Could not load the NOLT&apos;s details</source>
        <translation>No se pudieron cargar los datos del NOLT</translation>
    </message>
    <message id="errorActionUpdateNolt">
        <source>Could not update the NOLT</source>
        <translation>No se pudo actualizar el NOLT</translation>
    </message>
    <message id="errorActionDeleteNolt">
        <source>Could not delete the NOLT</source>
        <translation>No se pudo eliminar el NOLT</translation>
    </message>
    <message id="errorActionLoadNolts">
        <source>Could not load the NOLTs</source>
        <translation>No se pudieron cargar los NOLT</translation>
    </message>
    <message id="errorActionLoadFiles">
        <source>Could not load the files of the NOLT</source>
        <translation>No se pudieron cargar los archivos del NOLT</translation>
    </message>
    <message id="errorActionUpdateFile">
        <source>Could not update a file of the NOLT</source>
        <translation>No se pudo actualizar un archivo del NOLT</translation>
    </message>
    <message id="errorActionLoadKey">
        <source>Could not get the key of the file</source>
        <translation>No se pudo obtener la clave del archivo</translation>
    </message>
    <message id="errorActionLoadLicenses">
        <source>Could not load the NOLT&apos;s licenses</source>
        <translation>No se pudieron cargar las licencias del NOLT</translation>
    </message>
    <message id="errorActionSetLicenses">
        <source>Could not set the NOLT&apos;s licenses</source>
        <translation>No se pudieron establecer las licencias del NOLT</translation>
    </message>
    <message id="errorActionSignLicense">
        <source>Could not sign the license</source>
        <translation>No se pudo firmar la licencia</translation>
    </message>
    <message id="errorActionLoadSharing">
        <source>Could not load whom the NOLT is shared with</source>
        <translation>No se pudo cargar con quién se comparte el NOLT</translation>
    </message>
    <message id="errorActionUpdateSharing">
        <source>Could not change whom the NOLT is shared with</source>
        <translation>No se pudo cambiar con quién se comparte el NOLT</translation>
    </message>
    <message id="errorActionLoadEvents">
        <source>Could not load the events</source>
        <translation>No se pudieron cargar los eventos</translation>
    </message>
    <message id="errorActionSendFeedback">
        <source>Could not send the feedback</source>
        <translation>No se pudieron enviar los comentarios</translation>
    </message>
    <message id="errorActionStartUpload">
        <source>Could not start the upload</source>
        <translation>No se pudo iniciar la subida</translation>
    </message>
    <message id="errorActionUpload">
        <source>Could not upload the NOLT file</source>
        <translation>No se pudo subir el archivo NOLT</translation>
    </message>
    <message id="errorActionRegisterUpload">
        <source>Could not register the uploaded NOLT file</source>
        <translation>No se pudo registrar el archivo NOLT subido</translation>
    </message>
    <message id="errorActionStartDownload">
        <source>Could not start the download</source>
        <translation>No se pudo iniciar la descarga</translation>
    </message>
    <message id="errorActionDownload">
        <source>Could not download the NOLT</source>
        <translation>No se pudo descargar el NOLT</translation>
    </message>
    <message id="labelCompletedSucessfully">
        <source>completed successfully!</source>
        <translation>se ha completado correctamente.</translation>
    </message>
    <message id="labelDownload">
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
    <message id="labelDownloadProcessStarted">
        <source>Download process started. We will notify you when it&apos;s downloaded</source>
        <translation>Se ha iniciado la descarga. Le avisaremos cuando haya terminado</translation>
    </message>
    <message id="labelView">
        <source>View</source>
        <translation>Ver</translation>
    </message>
    <message id="labelWhoCanSee">
        <source>Who can see</source>
        <translation>Quién puede verlo</translation>
    </message>
    <message id="labelErrorWithText">
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message id="errorNotEnoughSpace">
        <source>There is not enough free space in %1. Nothing was saved.</source>
        <translation>No hay suficiente espacio libre en %1. No se guardó nada.</translation>
    </message>
    <message id="errorChallengeTooLong">
        <source>The server asked for more sign-in work than this program does. Ask your administrator to check the server.</source>
        <translation>El servidor pidió más trabajo de inicio de sesión del que este programa realiza. Pida a su administrador que revise el servidor.</translation>
    </message>
    <message id="errorTooManyEvents">
        <source>This NOLT has more than %1 events. Reading stopped there.</source>
        <translation>Este NOLT tiene más de %1 eventos. La lectura se detuvo allí.</translation>
    </message>
    <message id="errorEventsRepeated">
        <source>The server kept sending events it had already sent. Reading stopped.</source>
        <translation>El servidor siguió enviando eventos que ya había enviado. La lectura se detuvo.</translation>
    </message>
    <message id="errorAnswerTooLarge">
        <source>The server&apos;s answer is too large to be read.</source>
        <translation>La respuesta del servidor es demasiado grande para leerla.</translation>
    </message>
    <message id="labelPermissionCreateNolt">
        <source>Create NOLTs</source>
        <translation>Crear NOLT</translation>
    </message>
    <message id="labelPermissionListOrgNolts">
        <source>See the organisation&apos;s NOLTs</source>
        <translation>Ver los NOLT de la organización</translation>
    </message>
    <message id="labelPermissionManageUsers">
        <source>Manage users</source>
        <translation>Gestionar usuarios</translation>
    </message>
    <message id="labelImageViewer">
        <source>Image Viewer</source>
        <translation>Visor de imágenes</translation>
    </message>
    <message id="labelTextViewer">
        <source>Text Viewer</source>
        <translation>Visor de texto</translation>
    </message>
    <message id="labelDetailNoltId">
        <source>NOLT ID</source>
        <translation>ID del NOLT</translation>
    </message>
    <message id="labelDetailTimestamp">
        <source>Timestamp</source>
        <translation>Fecha y hora</translation>
    </message>
    <message id="labelDetailUser">
        <source>User</source>
        <translation>Usuario</translation>
    </message>
    <message id="labelDetailLocation">
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message id="labelDetailEventTypeAndResult">
        <source>Event Type &amp; Result</source>
        <translation>Tipo de evento y resultado</translation>
    </message>
    <message id="labelDetailFileType">
        <source>File Type</source>
        <translation>Tipo de archivo</translation>
    </message>
    <message id="labelNoTitle">
        <source>No Title</source>
        <translation>Sin título</translation>
    </message>
    <message id="errorLeadsOutsideFolder">
        <source>%1 leads outside the folder %2; nothing is written there</source>
        <translation>%1 lleva fuera de la carpeta %2; no se escribe nada allí</translation>
    </message>
    <message id="labelJobShowInFolder">
        <source>Show in folder</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message id="labelJobPhaseChecking">
        <source>Checking the file</source>
        <translation>Comprobando el archivo</translation>
    </message>
    <message id="labelJobPhaseSealing">
        <source>Sealing</source>
        <translation>Sellando</translation>
    </message>
    <message id="labelJobPhaseRegistering">
        <source>Registering</source>
        <translation>Registrando</translation>
    </message>
    <message id="labelJobPhaseUploading">
        <source>Uploading</source>
        <translation>Subiendo</translation>
    </message>
    <message id="labelJobPhaseDownloading">
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message id="labelJobPhaseExtracting">
        <source>Extracting</source>
        <translation>Extrayendo</translation>
    </message>
    <message id="labelJobFiles">
        <source>Files: %1 of %2</source>
        <translation>Archivos: %1 de %2</translation>
    </message>
    <message id="labelJobBytesOf">
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message id="labelJobTimeLeft">
        <source>%1 left</source>
        <translation>quedan %1</translation>
    </message>
    <message id="labelJobSkipped">
        <source>Skipped, extraction not permitted: %1</source>
        <translation>Omitidos, extracción no permitida: %1</translation>
    </message>
    <message id="labelFirstRunTitle">
        <source>Start here</source>
        <translation>Empiece aquí</translation>
    </message>
    <message id="labelFirstRunOpen">
        <source>Open a NOLT that someone shared with you. The NOLTs shared with you are listed under %1, where you can download them.</source>
        <translation>Abra un NOLT que alguien compartió con usted. Los NOLT compartidos con usted aparecen en %1, donde puede descargarlos.</translation>
    </message>
    <message id="labelFirstRunCreate">
        <source>Seal your own files into a NOLT, share it under licences and follow on a map where it is opened.</source>
        <translation>Selle sus propios archivos en un NOLT, compártalo con licencias y siga en un mapa dónde se abre.</translation>
    </message>
    <message id="labelDropNoltHere">
        <source>Drop a NOLT file here to open it</source>
        <translation>Suelte aquí un archivo NOLT para abrirlo</translation>
    </message>
    <message id="labelRecentMissing">
        <source>Not found on this computer</source>
        <translation>No se encuentra en este equipo</translation>
    </message>
    <message id="labelRemoveFromList">
        <source>Remove from list</source>
        <translation>Quitar de la lista</translation>
    </message>
    <message id="labelNoNoltOpen">
        <source>No NOLT is open.</source>
        <translation>No hay ningún NOLT abierto.</translation>
    </message>
    <message id="labelOpenErrorEmpty">
        <source>The file is empty.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message id="labelOpenErrorNotNolt">
        <source>This file is not a NOLT: its header cannot be read.</source>
        <translation>Este archivo no es un NOLT: no se puede leer su encabezado.</translation>
    </message>
    <message id="labelOpenErrorIncomplete">
        <source>The NOLT file is incomplete: %1 of %2 bytes.</source>
        <translation>El archivo NOLT está incompleto: %1 de %2 bytes.</translation>
    </message>
    <message id="labelViewAsList">
        <source>List</source>
        <translation>Lista</translation>
    </message>
    <message id="labelViewAsCards">
        <source>Cards</source>
        <translation>Tarjetas</translation>
    </message>
    <message id="labelFolder">
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message id="labelExtractSelected">
        <source>Extract selected</source>
        <translation>Extraer selección</translation>
    </message>
    <message id="labelExtractAll">
        <source>Extract all</source>
        <translation>Extraer todo</translation>
    </message>
    <message id="labelChooseExtractFolder">
        <source>Choose a folder to extract into</source>
        <translation>Elija una carpeta donde extraer</translation>
    </message>
    <message id="labelExtractionStarted">
        <source>Extraction started. We will notify you when it is done</source>
        <translation>Extracción iniciada. Le avisaremos cuando termine</translation>
    </message>
</context>
</TS>
