*> Scaled norm with a switch on its kind; FORTRAN-only syntax throughout.
      DOUBLE PRECISION FUNCTION SNORM( KIND, N, X, SIGN )
      INTEGER            KIND, N
      DOUBLE PRECISION   X( * ), SIGN
      DOUBLE PRECISION   EPS
      PARAMETER          ( EPS = 1.0D-10 )
      INTEGER            I
      LOGICAL            DONE
      DOUBLE PRECISION   S, T
      INTRINSIC          ABS, DBLE, MAX, SQRT
      S = 0.0D0
      DONE = .FALSE.
      GO TO ( 10, 20, 30 ), KIND
   10 DO 15 I = 1, N
         S = MAX( S, ABS( X( I ) ), EPS )
   15 CONTINUE
      GO TO 40
   20 DO 25 I = 1, N
         S = S + X( I )**2
   25 CONTINUE
      S = SQRT( S )
      GO TO 40
   30 T = DBLE( N )**( -1 ) * 2.D+1**N**2
      S = SIGN( T, 1.5D0 )
      IF( S.GT.0 .AND. .NOT.DONE ) S = S*MIN( T, .5D-3 )
   40 IF( S - EPS ) 50, 50, 60
   50 DONE = .TRUE.
   60 SNORM = S
      CALL REPORT( 'MAX(1,2)**2 .TRUE. 1.0D0', DONE )
      RETURN
      END
