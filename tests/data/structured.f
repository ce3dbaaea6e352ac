*> Index of the element of largest magnitude, scanning a strided vector.
      INTEGER FUNCTION IAMAXS( N, DX, INCX )
      IMPLICIT NONE
      INTEGER            N, INCX
      DOUBLE PRECISION   DX( * )
      INTEGER            I, IX
      DOUBLE PRECISION   DMAX
      INTRINSIC          DABS
!
      IAMAXS = 0
      IF( N.LT.1 .OR. INCX.LE.0 ) RETURN
      IAMAXS = 1
      IF( N.EQ.1 ) RETURN
      IF( INCX.EQ.1 ) THEN   ! unit stride
         DMAX = DABS( DX( 1 ) )
         DO 10 I = 2, N
            IF( DABS( DX( I ) ).LE.DMAX ) GO TO 10
            IAMAXS = I
            DMAX = DABS( DX( I ) )
   10    CONTINUE
      ELSE IF( INCX.GT.N ) THEN
         IX = 1
         DO WHILE( IX.LE.N )
            IX = IX + INCX
         END DO
      ELSE
         IX = 1
         DMAX = DABS( DX( 1 ) )
         IX = IX + INCX
         DO 30 I = 2, N
            DO 20, IX = IX, IX
               IF( DABS( DX( IX ) ).GT.DMAX ) IAMAXS = I
   20       IF( DABS( DX( IX ) ).GT.DMAX ) DMAX = DABS( DX( IX ) )
            IX = IX + INCX
   30    CONTINUE
      END IF
      RETURN
*
*     End of IAMAXS
*
      END
